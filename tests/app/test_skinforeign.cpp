#include "app/skins.h"
#include "appfixture.h"
#include "session/session.h"
#include "skinengine/skinenginebinary.h"
#include "skintesting.h"
#include "support/testmain.h"

#include <QApplication>
#include <QTest>

// In a process of its own: the engine is bound once per process, and here it must not have been yet.
class TestSkinForeign : public QObject
{
    Q_OBJECT

private slots:
    void aForeignEngineFileIsLeftAsItIsAndNeverLoaded()
    {
        DatabaseFixture db;
        db.Exec("update 皮肤 set 皮肤 = 4");
        // Nearly the engine: one byte differs.
        QByteArray foreign = SkinEngineBinary().toByteArray();
        foreign[foreign.size() / 2] = char(foreign[foreign.size() / 2] ^ 0x5a);
        QFile file(SkinEngineFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(foreign);
        file.close();

        SetProcessListSource([] { return QStringList{ProgramFileName}; });
        {
            MainWindow window;
            window.OnCreated(); // start-up goes on
            QCOMPARE(Session().savedSkinNumber, 4);
        }
        QVERIFY(!ApplySkin(6));
        SetProcessListSource({});

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), foreign);
        file.close();
        QVERIFY(!SkinEngineLoaded());
        QVERIFY(!ProcessHasMapped(SkinEngineFilePath()));
        QVERIFY(qApp->styleSheet().isEmpty());

        // Once the file is the program's own again, the engine loads from it.
        QVERIFY(file.remove());
        QVERIFY(ApplySkin(6));
        QVERIFY(SkinEngineLoaded());
        QVERIFY(ProcessHasMapped(SkinEngineFilePath()));
        QCOMPARE(qApp->styleSheet().toUtf8(), BuiltInSkin(6));
        qApp->setStyleSheet(QString());
    }
};

QST_TEST_MAIN(TestSkinForeign)
#include "test_skinforeign.moc"
