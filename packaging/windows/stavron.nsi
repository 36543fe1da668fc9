; The Windows installer: the program into Program Files, a Start-menu shortcut,
; and an uninstaller listed in "Apps & features". /S installs and uninstalls
; without a word. Built by scripts/windows, which defines VERSION, EXE (the
; window), BATCH_EXE (the console program for tables of cases), ICON and OUTFILE.

Unicode true
; A 64-bit installer for a 64-bit program: it runs where the program runs, writes
; the 64-bit registry view and installs into the 64-bit Program Files.
Target amd64-unicode
!include "MUI2.nsh"

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stavron"
!define SHORTCUT "Расчет госпошлины"

Name "Ставрон — ${SHORTCUT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Stavron"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Veltrana"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "Ставрон"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${SHORTCUT}»"
VIAddVersionKey /LANG=1049 "CompanyName" "Veltrana"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© Veltrana"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Stavron"
  SetOutPath "$INSTDIR"
  File "/oname=stavron.exe" "${EXE}"
  File "/oname=stavron-batch.exe" "${BATCH_EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}.lnk" "$INSTDIR\stavron.exe"

  WriteRegStr HKLM "${APP_KEY}" "DisplayName" "${SHORTCUT}"
  WriteRegStr HKLM "${APP_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${APP_KEY}" "Publisher" "Veltrana"
  WriteRegStr HKLM "${APP_KEY}" "DisplayIcon" "$\"$INSTDIR\stavron.exe$\""
  WriteRegStr HKLM "${APP_KEY}" "InstallLocation" "$\"$INSTDIR$\""
  WriteRegStr HKLM "${APP_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKLM "${APP_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${APP_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${APP_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
  Delete "$INSTDIR\stavron.exe"
  Delete "$INSTDIR\stavron-batch.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${APP_KEY}"
SectionEnd
