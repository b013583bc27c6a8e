// Compiled only by the layer tests: includes one header (QST_PROBE_HEADER) as a file of a window library.
#include QST_PROBE_HEADER
