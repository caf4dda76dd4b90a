// The file version of each deliverable, written here and nowhere else: the .rc files build their
// version records and the About texts from it, the tests their expectations. (The version of the
// release that packs all three is the file VERSION at the top of the tree.)
//
// NAME_VERSION(apply) hands the four numbers to apply: TK_VERSION_NUMBERS gives 1, 19, 0, 1 for a
// version record or a call, TK_VERSION_TEXT gives "1.19.0.1". Plain preprocessor, for windres too.
#ifndef TK_VERSIONS_H
#define TK_VERSIONS_H

#define TK560PROBE_VERSION(apply) apply(1, 19, 0, 1)
#define ROMGAUGE_VERSION(apply) apply(5, 10, 0, 9)
#define PINVIEW_VERSION(apply) apply(1, 0, 0, 0)

#define TK_VERSION_NUMBERS(major, minor, build, revision) major, minor, build, revision
#define TK_VERSION_TEXT(major, minor, build, revision) \
    TK_VERSION_STRING(major) "." TK_VERSION_STRING(minor) "." TK_VERSION_STRING(build) "." TK_VERSION_STRING(revision)
#define TK_VERSION_STRING(number) #number

#endif
