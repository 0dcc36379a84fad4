; SPDX-License-Identifier: GPL-3.0-or-later
; The installer: for the current user without administrator rights, for all users when run as
; administrator (/AllUsers and /CurrentUser choose on the command line), in Italian.
; makensis -DVERSIONE=1.00 -DCARTELLA=<portable folder> -DELENCO=<file.nsh> -DICONA=<zibaldo.ico>
;          -DUSCITA=<setup.exe> zibaldo.nsi
; A 64-bit installer for a 64-bit program: it also runs under a 64-bit-only Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
Name "Zibaldo"
OutFile "${USCITA}"
BrandingText "Zibaldo ${VERSIONE}"

!define CHIAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zibaldo"
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Zibaldo"
; A second install, or the uninstaller, finds the first one's folder.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${CHIAVE}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include "${ELENCO}"

!define MUI_ICON "${ICONA}"
!define MUI_UNICON "${ICONA}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zibaldo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Zibaldo"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${CARTELLA}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

VIProductVersion "${VERSIONE}.0.0"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "Zibaldo"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di Zibaldo"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSIONE}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSIONE}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "Software libero: GNU GPL versione 3 o successiva"

Section "Zibaldo" SecProgramma
    SectionIn RO
    !insertmacro ZibaldoInstalla
    WriteUninstaller "$INSTDIR\disinstalla.exe"
    CreateShortCut "$SMPROGRAMS\Zibaldo.lnk" "$INSTDIR\zibaldo.exe" "" "$INSTDIR\zibaldo.exe" 0
    ; Settings > Apps lists it, for this user (HKCU) or for all (HKLM).
    WriteRegStr SHCTX "${CHIAVE}" "DisplayName" "Zibaldo"
    WriteRegStr SHCTX "${CHIAVE}" "DisplayVersion" "${VERSIONE}"
    WriteRegStr SHCTX "${CHIAVE}" "DisplayIcon" "$INSTDIR\zibaldo.exe,0"
    WriteRegStr SHCTX "${CHIAVE}" "Publisher" "Gli sviluppatori di Zibaldo"
    WriteRegStr SHCTX "${CHIAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${CHIAVE}" "UninstallString" '"$INSTDIR\disinstalla.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${CHIAVE}" "QuietUninstallString" '"$INSTDIR\disinstalla.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${CHIAVE}" "NoModify" 1
    WriteRegDWORD SHCTX "${CHIAVE}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${CHIAVE}" "EstimatedSize" $0
SectionEnd

Section "un.Zibaldo" SecDisinstalla
    SectionIn RO
    !insertmacro ZibaldoRimuovi
    Delete "$SMPROGRAMS\Zibaldo.lnk"
    Delete "$INSTDIR\disinstalla.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${CHIAVE}"
SectionEnd

; Off unless chosen: the children's positions outlive the program.
Section /o "un.Cancella anche i progressi dei bambini (questo utente)" SecProgressi
    SetShellVarContext current
    Delete "$APPDATA\zibaldo\0.txt"
    Delete "$APPDATA\zibaldo\1.txt"
    Delete "$APPDATA\zibaldo\2.txt"
    Delete "$APPDATA\zibaldo\3.txt"
    RMDir "$APPDATA\zibaldo"
SectionEnd

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    ; /PROGRESSI: a silent uninstall that also removes this user's progress files.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/PROGRESSI" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecProgressi} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

LangString DESC_Programma ${LANG_ITALIAN} "Il programma, i suoni e le figure."
LangString DESC_Progressi ${LANG_ITALIAN} "Le posizioni raggiunte in ogni cassetto. Se restano, una nuova installazione riparte da dove i bambini erano arrivati."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDisinstalla} $(DESC_Programma)
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgressi} $(DESC_Progressi)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
