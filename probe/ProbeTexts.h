/*
 * Holds each user-visible string as a Text pair, English first and German second; ProbeState::text
 * and Text::in pick one by the current language. Plain const char* constants hold strings that are
 * the same in both languages. Format strings are printf-style, and format or composeMessage fill
 * them with arguments in the order of their placeholders. A translation must therefore keep the
 * same placeholders in the same order. Lines indented by four spaces sit under a heading, and
 * lines indented by eight sit under a reader line of the CT-API and ZKA tests.
 */
#pragma once
// Every text TK560Probe shows and writes, English and German side by side, in the order of a run.
#include "Language.h"

namespace probe::texts {

// ---- the main window, the verdict and the log file
inline constexpr Text kWindowTitle{"Installation check tool", "Installationcheck-Programm"};
// Labels the button with the language it switches to, so the English window shows "&Deutsch". The
// ampersand marks the underlined access key of a Windows button label.
inline constexpr Text kLanguageButton{"&Deutsch", "&English"};
inline constexpr Text kVerdictHeading{"Result:", "Ergebnis:"};
// Indented four spaces so the verdict sits under kVerdictHeading; kVerdictFailed below uses the
// same indentation.
inline constexpr Text kVerdictPassed{"    The installation test is completed successfully.",
                                     "    Der Installationstest war erfolgreich."};
inline constexpr Text kVerdictFailed{"    Some tests are failed!", "    Einige der Tests sind fehlgeschlagen!"};
inline constexpr Text kStoredIn{"The protocol is stored in:", "Das Protokoll wurde gespeichert als:"};
inline constexpr Text kWindowsVersionError{"ERROR during read of Windows version!",
                                           "FEHLER beim Lesen der Windows-Version!"};

// The %s receives the path that failed to open. writeProtocolFile then builds its follow-up
// questions on top of this message.
inline constexpr Text kOpenError{"Error during opening the file: %s", "Fehler beim Öffnen der Datei: %s"};
// The first %s takes the whole open-error message and the second the fallback folder, so the
// question follows the error on its own line.
inline constexpr Text kCreateFolderQuestion{"%s\nDo you wish to create the folder %s ?",
                                            "%s\nMöchten Sie das Verzeichnis %s anlegen ?"};
// Also takes an earlier message first. In writeProtocolFile that message is the create-folder
// question itself, so the box repeats it before the failure line.
inline constexpr Text kCreateFolderFailed{"%s\nUnable to create the folder %s",
                                          "%s\nDas Verzeichnis %s konnte nicht angelegt werden"};
// Begins with a line break because writeProtocolFile appends it to whatever message remains, which
// may be empty. Its %s receives kLogFileName.
inline constexpr Text kOtherLocationQuestion{"\nDo you wish to open the file %s in another location?",
                                             "\nSoll die Datei %s von einem anderen Verzeichnis geöffnet werden?"};
// The %s is the path. writeProtocolFile shows this with an Ok button and an error icon when
// writing the block fails.
inline constexpr Text kWriteError{"An error occurred while writing the file %s.",
                                  "Beim Schreiben der Datei %s ist ein Fehler aufgetreten."};

// Appended to the current directory and to the fallback folder, and offered as the open dialog's
// initial file name.
inline constexpr const char* kLogFileName = "SetupProbe.log";
// Joined to the drive root of the Windows directory, so C:\WINDOWS gives C:\TK560 Logs.
inline constexpr const char* kFallbackFolderName = "TK560 Logs";
// Caption of each yes/no question and of the write-error box in writeProtocolFile.
inline constexpr const char* kQuestionCaption = "TK560Probe";

// ---- the description file choice, the installation check and the system files check
// Shown when no description file can be found; the same in both languages.
inline constexpr const char* kNoDescription = "No TK560 Reader information available. \nInstall the reader and try again";

inline constexpr Text kInstallationHeading{"Installation check:", "Check der Installation:"};
// The two %s take the driver's file name and then its version string.
inline constexpr Text kDriverInstalled{"    Device driver %s Version %s is installed.",
                                       "    Gerätetreiber %s Version %s ist installiert."};
// The file name is fixed in the text, so only the version is passed; kWdmDriverInstalled works the
// same way.
inline constexpr Text kVirtualDriverInstalled{"    Device driver TKR_DRV.VxD Version %s is installed.",
                                              "    Gerätetreiber TKR_DRV.VxD Version %s ist installiert."};
inline constexpr Text kWdmDriverInstalled{"    Device driver TKR_DRV.SYS Version %s is installed.",
                                          "    Gerätetreiber TKR_DRV.SYS Version %s ist installiert."};
// Takes the DLL name and then its version, like kDriverInstalled.
inline constexpr Text kCtApiInstalled{"    CT-API DLL %s Version %s is installed.",
                                      "    CT-API DLL %s Version %s ist installiert."};
// Only the version is passed; the DLL is named in the text.
inline constexpr Text kZkaInstalled{"    ZKA Sig API DLL Version %s is installed.",
                                    "    ZKA Sig API DLL Version %s ist installiert."};

// A missing file: first line with the path, then the setup hint chosen by the file's extension.
inline constexpr Text kNotInstalled{"    ERROR: %s is not installed!", "    FEHLER: %s ist nicht installiert!"};
// Indented deeper than the error line so it reads as the continuation of kNotInstalled.
// kInstallApplication is the same hint for a program file.
inline constexpr Text kInstallDll{"         Please start the Setup to install the DLL!",
                                  "         Bitte starten Sie das Setup, um die DLL zu installieren!"};
inline constexpr Text kInstallApplication{"         Please start the Setup to install the application!",
                                          "         Bitte starten Sie das Setup, um die Applikation zu installieren!"};
// The %s is placed before "device driver", so it takes the driver's name rather than a file path.
// kInstallDriver is its follow-up line.
inline constexpr Text kDriverNotInstalled{"    ERROR: %s device driver is not installed!",
                                          "    FEHLER: %s Gerätetreiber ist nicht installiert!"};
inline constexpr Text kInstallDriver{"         Please start the Setup to install the device driver!",
                                     "         Bitte starten Sie das Setup, um den Gerätetreiber zu installieren!"};

inline constexpr Text kSystemFilesHeading{"System Files Installation Check:", "Check der System Dateien:"};
// The first %s is the system file and the second its version.
inline constexpr Text kSystemFileInstalled{"    %s Version %s is installed", "    %s Version %s ist installiert"};

// ---- the driver check and the firmware check
inline constexpr Text kDriverCheckHeading{"Driver check:", "Check des Treibers:"};
inline constexpr Text kServiceNotRunning{"    The Smart card resource manager is not running.",
                                         "    Der Smart Card Resource Manager ist nicht gestartet."};
// %X prints the result code as upper-case hexadecimal after the literal 0x, so 255 prints 0xFF;
// kListingError formats the same way.
inline constexpr Text kContextError{"    Function SCardEstablishContext returns 0x%X error code.",
                                    "    Die Funktion SCardEstablishContext gab Fehler 0x%X zurück."};
inline constexpr Text kListingError{"    Function SCardListReaders returns 0x%X error code.",
                                    "    Die Funktion SCardListReaders gab Fehler 0x%X zurück."};
inline constexpr Text kInsufficientResources{"    Insufficient resources!", "    Insufficient resources!"};
// Names the TK560 in the text itself. kReaderNotConnected instead takes a reader name through %s.
inline constexpr Text kTk560NotConnected{"    The TK560 reader is not connected!",
                                         "    Es ist kein TK560 Leser angeschlossen!"};
inline constexpr Text kReaderNotConnected{"    The %s reader is not connected!", "    Es ist kein %s Leser angeschlossen!"};
// The %s takes the record name that checkPlugAndPlay found in the Plug and Play keys;
// kRebootRequest is composed right after it.
inline constexpr Text kNotAvailable{
    "    The %s reader is connected but not available for use with the Smart card resource manager.",
    "    Der %s Leser ist angeschlossen, aber wurde nicht vom Smart Card Resource Manager erkannt."};
inline constexpr Text kRebootRequest{"    Please reboot the PC!!!", "    Bitte rebooten Sie den PC!!!"};
// %d.%02d pads the minor number to two digits, so major 2 and minor 5 print V2.05.
// composeDriverLine falls back to kDriverStarted when no version was read.
inline constexpr Text kDriverWithVersion{"    The %s driver V%d.%02d is started.",
                                         "    Der %s Gerätetreiber V%d.%02d ist gestartet."};
inline constexpr Text kDriverStarted{"    The %s driver is started.", "    Der %s Gerätetreiber ist gestartet."};

inline constexpr Text kFirmwareCheckHeading{"Firmware Check:", "Check der Firmware:"};
// %x.%02x prints both parts in lower-case hexadecimal, so 0x1 and 0x2A give V1.2a.
inline constexpr Text kFirmwareVersion{"    The %s reader has the firmware V%x.%02x.",
                                       "    Der %s Leser hat die Firmwareversion V%x.%02x."};
// The first %s is the reader name and the second a chip-revision text.
inline constexpr Text kChipRevision{"    The %s reader has the %s.", "    Der %s Leser hat die %s."};
// Same 0x%X form as the driver-check errors; kConnectError below follows it.
inline constexpr Text kControlError{"    The function SCardControl returns error 0x%X.",
                                    "    Die Funktion SCardControl gab Fehler 0x%X zurück."};
inline constexpr Text kConnectError{"    The function SCardConnect (SHARED) returns error 0x%X.",
                                    "    Die Funktion SCardConnect (SHARED) gab Fehler 0x%X zurück."};
inline constexpr Text kFirmwareNotRead{"    The firmware version could not be read!",
                                       "    Die Firmwareversion konnte nicht gelesen werden!"};

// What the resource manager handed out but cannot be used as it stands.
inline constexpr Text kReaderListDamaged{"    The reader list of the Smart card resource manager is damaged.",
                                         "    Die Leserliste des Smart Card Resource Managers ist beschädigt."};
// Reports a name that was skipped, not cut short.
inline constexpr Text kReaderNameTooLong{"    A reader name longer than 255 characters is ignored.",
                                         "    Ein Lesername mit mehr als 255 Zeichen wird übergangen."};
inline constexpr Text kTooManyReaders{
    "    More than 10 readers answered; only the first 10 take part in the following tests.",
    "    Mehr als 10 Leser haben geantwortet; nur die ersten 10 nehmen an den folgenden Tests teil."};

// ---- the CT-API check
inline constexpr Text kCtApiHeading{"Test of the CT-API Interface:",
                                    "Test der Kartenleser-Standardschnittstelle (CT-API):"};
// Unlike the other CT-API lines, it has no leading indentation.
inline constexpr Text kCtApiNotFound{"CT-API DLL not found!", "CT-API DLL nicht gefunden oder DLL fehlerhaft!"};
inline constexpr Text kCtApiWrongVersion{"    wrong version of the CT-API DLL is loaded!",
                                         "    falsche Version der CT-API DLL geladen!"};
inline constexpr Text kCtApiLoaded{"    CT-API DLL %s successful loaded!", "    CT-API DLL %s erfolgreich geladen!"};
// The %s takes the reader name and the %d the port number.
inline constexpr Text kCtApiReader{"    Test of the %s reader (Port %d):", "    Test des %s Lesers (Port %d):"};
inline constexpr Text kCtApiInitError{"        CT_Init: ERROR %d!", "        CT_Init: FEHLER %d!"};
// Both %d values are printed in the order CT_Init receives them; the text is the same in both
// languages.
inline constexpr Text kCtApiInit{"        CT_Init ( %d, %d ): OK!", "        CT_Init ( %d, %d ): OK!"};
inline constexpr Text kCtApiResetCtError{"        CT_Data (Command 'Reset CT'): ERROR %d!",
                                         "        CT_Data (Kommando 'Reset CT'): FEHLER %d!"};
// The %d is the reply length that was received.
inline constexpr Text kCtApiResetCtLength{"        CT_Data (Command 'Reset CT'): ERROR - wrong length %d!",
                                          "        CT_Data (Kommando 'Reset CT'): FEHLER - Falsche Länge %d!"};
// The %s takes the response as already formatted text; kCtApiResetCtResponseError uses the same
// form.
inline constexpr Text kCtApiResetCtOk{"        CT_Data (Command 'Reset CT'): OK! Response: %s",
                                      "        CT_Data (Kommando 'Reset CT'): OK! Antwort: %s"};
inline constexpr Text kCtApiResetCtResponseError{"        CT_Data (Command 'Reset CT'): ERROR! Response: %s",
                                                 "        CT_Data (Kommando 'Reset CT'): FEHLER! Antwort: %s"};
inline constexpr Text kCtApiResetIccError{"        CT_Data (Command 'Reset ICC'): ERROR %d!",
                                          "        CT_Data (Kommando 'Reset ICC'): FEHLER %d!"};
inline constexpr Text kCtApiResetIccLength{"        CT_Data (Command 'Reset ICC'): ERROR - wrong length %d!",
                                           "        CT_Data (Kommando 'Reset ICC'): FEHLER - Falsche Länge %d!"};
inline constexpr Text kCtApiNoCard{"        CT_Data (Command 'Reset ICC'): OK! ( no card inserted )",
                                   "        CT_Data (Kommando 'Reset ICC'): OK! ( keine Karte gesteckt )"};
// %.2X%.2X prints two bytes as four upper-case hex digits, so 0x12 and 0x03 give 1203.
inline constexpr Text kCtApiResetIccResponseError{"        CT_Data (Command 'Reset ICC'): ERROR! Response: %.2X%.2X",
                                                  "        CT_Data (Kommando 'Reset ICC'): FEHLER! Antwort: %.2X%.2X"};
// Ends after "Response:" because the bytes follow on their own line through kCtApiResponseBytes.
inline constexpr Text kCtApiResetIccOk{"        CT_Data (Command 'Reset ICC'): OK! Response:",
                                       "        CT_Data (Kommando 'Reset ICC'): OK! Antwort:"};
// Eleven spaces of indentation, then the response text; it is the same in both languages.
inline constexpr const char* kCtApiResponseBytes = "           %s";
inline constexpr Text kCtApiCloseError{"        CT_Close: ERROR %d!", "        CT_Close: FEHLER %d!"};
inline constexpr Text kCtApiClose{"        CT_Close: OK!", "        CT_Close: OK!"};

// ---- the ZKA signature check
inline constexpr Text kZkaHeading{"Test of the ZKA-Sig-API Interface:",
                                  "Test der Kartenleser-Standardschnittstelle (ZKA-Sig-API):"};
inline constexpr Text kZkaNotFound{"    ZkaSigApi DLL not found!",
                                   "    ZkaSigApi DLL nicht gefunden oder DLL fehlerhaft!"};
// The return code is printed in lower-case hex without a 0x, and the error code as text.
// kZkaCardError and kZkaCloseError have the same form.
inline constexpr Text kZkaOpenError{"        zka_sig_open: ERROR! Returncode: %x Errorcode: %s",
                                    "        zka_sig_open: FEHLER! Returncode: %x Fehlercode: %s"};
// The %s is the DLL version, not its name as in kCtApiLoaded.
inline constexpr Text kZkaLoaded{"    ZkaSigApi DLL Version %s successful loaded!",
                                 "    ZkaSigApi DLL Version %s erfolgreich geladen!"};
inline constexpr Text kZkaReader{"    Test of the %s reader:", "    Test des %s Lesers:"};
inline constexpr Text kZkaOpen{"        zka_sig_open: OK!", "        zka_sig_open: OK!"};
inline constexpr Text kZkaCard{"        zka_sig_card_available: OK! ( Signature card inserted )",
                               "        zka_sig_card_available: OK! ( Signaturkarte gesteckt )"};
// Reports a successful call that found no card, so it is an OK line rather than an error.
inline constexpr Text kZkaNoCard{"        zka_sig_card_available: OK! ( no signature card inserted )",
                                 "        zka_sig_card_available: OK! (keine Karte gesteckt )"};
inline constexpr Text kZkaCardError{"        zka_sig_card_available: ERROR! Returncode: %x Errorcode: %s",
                                    "        zka_sig_card_available: FEHLER! Returncode: %x Fehlercode: %s"};
inline constexpr Text kZkaClose{"        zka_sig_close: OK!", "        zka_sig_close: OK!"};
inline constexpr Text kZkaCloseError{"        zka_sig_close: ERROR! Returncode: %x Errorcode: %s",
                                     "        zka_sig_close: FEHLER! Returncode: %x Fehlercode: %s"};

// ---- the hand-off to the firmware update
inline constexpr const char* kHandOffCaption = "SetupProbe Tool";
// The embedded line break splits the box into two lines; it is shown under kHandOffCaption.
inline constexpr Text kUpdateNeeded{
    "The firmware version of the reader is not compatible with the installed host software.\n"
    "The program Romflash starts now.",
    "Die Firmwareversion des Lesers ist nicht kompatibel zur installierten Software.\n"
    "Das Programm Romflash wird jetzt gestartet."};

}  // namespace probe::texts
