; Installer of QUIRANTO {PIS/COFINS} for Windows (NSIS 3, Unicode), made by the
; build's target instalador from the installed folder:
;   makensis -INPUTCHARSET UTF8 -DVERSAO=1.0.0.1 -DORIGEM=<installed folder>
;            -DARQUIVOS=<arquivos.nsh of cmake/lista_nsis.cmake> -DSAIDA=quiranto-setup.exe quiranto.nsi
; Silent: quiranto-setup.exe /S [/D=C:\QUIRANTO]. It is also the update the
; program downloads (tabs\update.exe) and starts without arguments: it then
; offers the folder of the installation it was started from.

; a 64-bit installer: Windows of 64 bits only, as the program, and it runs
; where no 32-bit subsystem is installed
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef VERSAO | ORIGEM | ARQUIVOS | SAIDA
  !error "Defina VERSAO, ORIGEM, ARQUIVOS e SAIDA (-D)"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${ARQUIVOS}"

!define PRODUTO "QUIRANTO {PIS/COFINS}"
!define CHAVE "Software\QUIRANTO"
!define CHAVE_REMOCAO "Software\Microsoft\Windows\CurrentVersion\Uninstall\QUIRANTO"
!define CHAVE_FONTES "Software\Microsoft\Windows NT\CurrentVersion\Fonts"

Name "${PRODUTO}"
OutFile "${SAIDA}"
; the program writes its database beside itself (db\): a folder at the root of
; the system drive is writable by its users, Program Files is not
InstallDir "C:\QUIRANTO"
InstallDirRegKey HKLM "${CHAVE}" "Pasta"
BrandingText "${PRODUTO} ${VERSAO}"

VIProductVersion "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUTO}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${PRODUTO}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "MIT; o conjunto distribuído: GNU GPL 3"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quiranto.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o QUIRANTO agora"
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "Licenças do programa e das bibliotecas que o acompanham:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "O programa distribuído como um todo fica sob a GNU GPL versão 3, por causa do poppler. Os textos completos ficam na pasta licencas da instalação."
!define MUI_LICENSEPAGE_BUTTON "&Avançar >"
!insertmacro MUI_PAGE_LICENSE "${ORIGEM}\licencas\LICENCAS.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
  ; started as tabs\update.exe of an installation (the update) and without /D=:
  ; that installation is the one to update
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/D=" $1
  ${If} ${Errors}
    ${GetParent} "$EXEDIR" $1
    ${If} ${FileExists} "$1\quiranto.exe"
      StrCpy $INSTDIR $1
    ${EndIf}
  ${EndIf}
FunctionEnd

; The update is started by the program just before it ends: its files stay in
; use for a moment. Waits for them, then asks to close the program.
Function esperaProgramaFechar
  StrCpy $1 0
  ${DoWhile} ${FileExists} "$INSTDIR\quiranto.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\quiranto.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 > 40
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "O QUIRANTO ainda está aberto em $INSTDIR.$\r$\nFeche o programa e clique em Repetir." /SD IDCANCEL IDRETRY +2
      Abort "Instalação cancelada: o QUIRANTO continua aberto."
      StrCpy $1 0
    ${EndIf}
    Sleep 250
  ${Loop}
FunctionEnd

; One DejaVu font into the system's fonts, when the system lacks it.
!macro FONTE ARQUIVO NOME
  ${IfNot} ${FileExists} "$FONTS\${ARQUIVO}"
    SetOutPath "$FONTS"
    File "${ORIGEM}\fonts\${ARQUIVO}"
    WriteRegStr HKLM "${CHAVE_FONTES}" "${NOME} (TrueType)" "${ARQUIVO}"
    System::Call "gdi32::AddFontResource(t '$FONTS\${ARQUIVO}') i"
    StrCpy $R9 1
  ${EndIf}
!macroend

Section "Programa" SecPrograma
  SectionIn RO
  Call esperaProgramaFechar
  SetOverwrite on
  !insertmacro QUIRANTO_INSTALA

  ; the database only where there is none: a user's data is never replaced
  CreateDirectory "$INSTDIR\db"
  ${IfNot} ${FileExists} "$INSTDIR\db\dbquirantor.db"
    SetOutPath "$INSTDIR\db"
    File "${ORIGEM}\db\dbquirantor.db"
  ${EndIf}
  ; the users who run the program write their database and the downloads of
  ; tabs\ (tables, the update): open to them whatever folder was chosen
  ; (S-1-5-32-545 is the Users group in every language)
  nsExec::Exec 'icacls "$INSTDIR\db" /grant *S-1-5-32-545:(OI)(CI)M /T /Q'
  Pop $0
  nsExec::Exec 'icacls "$INSTDIR\tabs" /grant *S-1-5-32-545:(OI)(CI)M /T /Q'
  Pop $0

  ; the reports' fonts
  StrCpy $R9 0
  !insertmacro FONTE "DejaVuSans.ttf" "DejaVu Sans"
  !insertmacro FONTE "DejaVuSans-Bold.ttf" "DejaVu Sans Bold"
  !insertmacro FONTE "DejaVuSans-Oblique.ttf" "DejaVu Sans Oblique"
  !insertmacro FONTE "DejaVuSans-BoldOblique.ttf" "DejaVu Sans Bold Oblique"
  !insertmacro FONTE "DejaVuSansMono.ttf" "DejaVu Sans Mono"
  !insertmacro FONTE "DejaVuSansMono-Bold.ttf" "DejaVu Sans Mono Bold"
  !insertmacro FONTE "DejaVuSansMono-Oblique.ttf" "DejaVu Sans Mono Oblique"
  !insertmacro FONTE "DejaVuSansMono-BoldOblique.ttf" "DejaVu Sans Mono Bold Oblique"
  ${If} $R9 = 1
    SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=2000
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\QUIRANTO"
  CreateShortcut "$SMPROGRAMS\QUIRANTO\QUIRANTO {PIS-COFINS}.lnk" "$INSTDIR\quiranto.exe" "" "$INSTDIR\quiranto.exe" 0
  CreateShortcut "$SMPROGRAMS\QUIRANTO\Licenças.lnk" "$INSTDIR\licencas\LICENCAS.txt"
  CreateShortcut "$SMPROGRAMS\QUIRANTO\Desinstalar o QUIRANTO.lnk" "$INSTDIR\desinstalar.exe"
  CreateShortcut "$DESKTOP\QUIRANTO {PIS-COFINS}.lnk" "$INSTDIR\quiranto.exe" "" "$INSTDIR\quiranto.exe" 0

  WriteRegStr HKLM "${CHAVE}" "Pasta" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE}" "Versao" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayName" "${PRODUTO}"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "DisplayIcon" "$INSTDIR\quiranto.exe"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${CHAVE_REMOCAO}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${CHAVE_REMOCAO}" "EstimatedSize" $0
SectionEnd

; Takes the program away; db\ (the database and its copies) stays where it is,
; and so do the fonts, which other programs may use.
Section "Uninstall"
  Call un.esperaProgramaFechar
  !insertmacro QUIRANTO_REMOVE
  ; what the program itself downloads into tabs
  Delete "$INSTDIR\tabs\file.txt"
  Delete "$INSTDIR\tabs\update.exe"
  Delete "$INSTDIR\tabs\tab_monofasico.csv"
  RMDir "$INSTDIR\tabs"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\QUIRANTO\QUIRANTO {PIS-COFINS}.lnk"
  Delete "$SMPROGRAMS\QUIRANTO\Licenças.lnk"
  Delete "$SMPROGRAMS\QUIRANTO\Desinstalar o QUIRANTO.lnk"
  RMDir "$SMPROGRAMS\QUIRANTO"
  Delete "$DESKTOP\QUIRANTO {PIS-COFINS}.lnk"

  DeleteRegKey HKLM "${CHAVE_REMOCAO}"
  DeleteRegKey HKLM "${CHAVE}"
  ${If} ${FileExists} "$INSTDIR\db\*.*"
    DetailPrint "O banco de dados continua em $INSTDIR\db."
  ${EndIf}
SectionEnd

Function un.esperaProgramaFechar
  StrCpy $1 0
  ${DoWhile} ${FileExists} "$INSTDIR\quiranto.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\quiranto.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 > 40
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "O QUIRANTO ainda está aberto em $INSTDIR.$\r$\nFeche o programa e clique em Repetir." /SD IDCANCEL IDRETRY +2
      Abort "Remoção cancelada: o QUIRANTO continua aberto."
      StrCpy $1 0
    ${EndIf}
    Sleep 250
  ${Loop}
FunctionEnd
