// Linked only by the layer tests: calls a function of the frame without its header.
#include <QString>

QString HashPassword(const QString &password);

int main()
{
    return HashPassword(QStringLiteral("1")).isEmpty() ? 1 : 0;
}
