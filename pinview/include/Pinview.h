/* Pinview.dll: the on-screen PIN prompt, for the host component that runs a PIN entry on the
 * reader's keypad.
 *
 * Calling order: thread A calls StartDlg or StartDlgEx, which runs the prompt window and returns
 * once the prompt has ended; other threads call OnKeyPressed for each key event and EndDlg with the
 * outcome. Every export is callable from any thread. Results: 0 done, 87 refused (the Windows error
 * code for an invalid parameter). The texts a TDlgParams points to must stay valid until EndDlg has
 * returned; the library copies the pointers, never the texts, and hands out nothing to free.
 *
 * All functions and the callback use the __stdcall convention and are exported undecorated.
 */
#ifndef PINVIEW_H
#define PINVIEW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef PINVIEW_CALL
#if defined(_WIN32)
#define PINVIEW_CALL __stdcall
#else
#define PINVIEW_CALL /* the block's rules are also built and tested off Windows */
#endif
#endif

/* Prompt modes of StartDlg and StartDlgEx. */
#define PINVIEW_MODE_ENTER_PIN 1
#define PINVIEW_MODE_OLD_PIN 2
#define PINVIEW_MODE_NEW_PIN 5

/* Key events of OnKeyPressed. */
#define PINVIEW_KEY_MARK 1          /* one more mark */
#define PINVIEW_KEY_CLEAR 2         /* no marks */
#define PINVIEW_KEY_BACKSPACE 8     /* one mark less */
#define PINVIEW_KEY_NEW_PIN 16      /* ask for the new PIN; marks and status emptied */
#define PINVIEW_KEY_CONFIRM_PIN 17  /* ask to confirm the new PIN; marks and status emptied */

/* Outcomes of EndDlg. */
#define PINVIEW_END_CANCEL 1
#define PINVIEW_END_TIMEOUT 2
#define PINVIEW_END_PIN_OK 3
#define PINVIEW_END_PIN_ERROR 4
#define PINVIEW_END_NO_MATCH 5

#define PINVIEW_FLAG_NO_DESKTOP_SWITCH 0x1u

/* The parameter block of StartDlgEx in the platform's natural layout: 76 bytes with every field 4
 * bytes in 32-bit programs; in 64-bit programs the pointers are 8 bytes and the block 128. Size says
 * how many bytes the caller has filled, this field included; the rest counts as zero. */
typedef struct TDlgParams {
    int32_t Size;
    uint32_t Flags;            /* PINVIEW_FLAG_NO_DESKTOP_SWITCH: stay on the caller's desktop */
    const char* Texts[10];     /* Texts[k - 1] replaces text id k (1..10) when not null; Windows-1252 */
    uint32_t ExtraWidth;       /* text area width = ExtraWidth + 135, at most 600 */
    uint32_t PromptTop;        /* y of the prompt line; 0 or above 150 gives 25 */
    uint32_t MarkTop;          /* y of the mark line; 0 or above 150 gives 50 */
    uint32_t StatusTop;        /* y of the status line; 0 or above 150 gives 100 */
    const char* WinStation;    /* window station for the prompt; null: chosen automatically */
    const char* Desktop;       /* desktop for the prompt; null: the input desktop */
    uint32_t Reserved;
} TDlgParams;

/* Text ids, the index + 1 of Texts. */
#define PINVIEW_TXT_ENTER_PIN 1
#define PINVIEW_TXT_OLD_PIN 2
#define PINVIEW_TXT_NEW_PIN 3
#define PINVIEW_TXT_CONFIRM_PIN 4
#define PINVIEW_TXT_PIN_OK 5
#define PINVIEW_TXT_PIN_ERROR 6
#define PINVIEW_TXT_PIN_NO_MATCH 7
#define PINVIEW_TXT_END_CANCEL 8
#define PINVIEW_TXT_END_TIEMOUT 9 /* spelled so: the system's own name of the id */
#define PINVIEW_TXT_CANCEL 10

/* Called with 1 on the prompt window's thread when the user asks to cancel. */
typedef void(PINVIEW_CALL* PromptCallback)(int32_t reason);

typedef int32_t(PINVIEW_CALL* StartDlgFunction)(int32_t mode, int32_t reserved, PromptCallback callback);
typedef int32_t(PINVIEW_CALL* StartDlgExFunction)(const TDlgParams* params, int32_t mode, int32_t reserved,
                                                  PromptCallback callback);
typedef int32_t(PINVIEW_CALL* EndDlgFunction)(int32_t outcome);
typedef int32_t(PINVIEW_CALL* OnKeyPressedFunction)(int32_t event, int32_t reserved);

int32_t PINVIEW_CALL StartDlg(int32_t mode, int32_t reserved, PromptCallback callback);
int32_t PINVIEW_CALL StartDlgEx(const TDlgParams* params, int32_t mode, int32_t reserved, PromptCallback callback);
int32_t PINVIEW_CALL EndDlg(int32_t outcome);
int32_t PINVIEW_CALL OnKeyPressed(int32_t event, int32_t reserved);

#ifdef __cplusplus
}
#endif

/* The block's layout, checked wherever this header is compiled: the offsets with 4-byte pointers
 * (the shipped 32-bit library and its hosts), then with 8-byte ones. */
#if defined(__cplusplus)
#include <cstddef>
#define PINVIEW_LAYOUT(what, with4, with8) static_assert((what) == (sizeof(void*) == 4 ? (with4) : (with8)), #what)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#include <stddef.h>
#define PINVIEW_LAYOUT(what, with4, with8) _Static_assert((what) == (sizeof(void*) == 4 ? (with4) : (with8)), #what)
#endif
#ifdef PINVIEW_LAYOUT
PINVIEW_LAYOUT(sizeof(TDlgParams), 76, 128);
PINVIEW_LAYOUT(offsetof(TDlgParams, Flags), 4, 4);
PINVIEW_LAYOUT(offsetof(TDlgParams, Texts), 8, 8);
PINVIEW_LAYOUT(offsetof(TDlgParams, ExtraWidth), 48, 88);
PINVIEW_LAYOUT(offsetof(TDlgParams, PromptTop), 52, 92);
PINVIEW_LAYOUT(offsetof(TDlgParams, MarkTop), 56, 96);
PINVIEW_LAYOUT(offsetof(TDlgParams, StatusTop), 60, 100);
PINVIEW_LAYOUT(offsetof(TDlgParams, WinStation), 64, 104);
PINVIEW_LAYOUT(offsetof(TDlgParams, Desktop), 68, 112);
PINVIEW_LAYOUT(offsetof(TDlgParams, Reserved), 72, 120);
#undef PINVIEW_LAYOUT
#endif

#endif /* PINVIEW_H */
