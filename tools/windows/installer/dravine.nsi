; Dravine's installer and uninstaller, built by makensis from the build folder (see
; CMakeLists.txt beside this file), which defines:
;   VERSION      the project's version (CMakeLists.txt's project())
;   STAGE        the folder with dravine.exe and WebView2Loader.dll, already signed when asked
;   ICON         the program's icon
;   SIDE         the welcome and finish pages' picture (164 x 314)
;   OUTFILE      the installer to write
;   SIGN_SCRIPT  tools/windows/sign.sh: signs the installer and the uninstaller when the maker
;                gives a certificate, and leaves them alone otherwise
;
; A per-user install: no administrator rights, the program in %LOCALAPPDATA%\Programs\Dravine,
; the player's files in %APPDATA%\Dravine (the program's app data folder) and
; %LOCALAPPDATA%\Dravine (its web view's profile), which neither an upgrade nor an uninstall
; touches unless the player asks.
;
; Switches: /S installs silently (also when the WebView2 Runtime is absent: scripted installs
; often bring the runtime in a step of their own, and the program says so when it starts
; without one). The uninstaller takes /S and /REMOVEDATA, which also removes the player's files.

!ifndef VERSION | STAGE | ICON | SIDE | OUTFILE
  !error "makensis needs /DVERSION, /DSTAGE, /DICON, /DSIDE and /DOUTFILE"
!endif

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define PRODUCT "Dravine"
!define PUBLISHER "Dravine"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dravine"
; The Evergreen WebView2 Runtime's client id, under which Microsoft documents its version ("pv").
!define WEBVIEW2_CLIENT "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_DOWNLOAD "https://developer.microsoft.com/microsoft-edge/webview2/"
; The program's window class (src/shell/win32_shell.cpp) and its main window's title.
!define WINDOW_CLASS "DravineWindow"
!define WINDOW_TITLE "Dravine"

!ifdef SIGN_SCRIPT
  !finalize '"${SIGN_SCRIPT}" "%1"'
  !uninstfinalize '"${SIGN_SCRIPT}" "%1"'
!endif

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Dravine"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "Setup will install Dravine ${VERSION} for you alone: it needs no administrator rights.$\r$\n$\r$\nIf Dravine is running, Setup asks it to close first. Your match journal, your LP history and your settings are kept.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
Page custom WebView2Page WebView2PageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\dravine.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Dravine"
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.DataPage un.DataPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---- Shared by the installer and the uninstaller ----

; Whether a Dravine runs for this user: it holds the instance lock in its app data folder for as
; long as it runs, the same lock a second start of the program tries. Leaves 1 or 0 on the stack.
!macro DRAVINE_RUNNING_FUNCTION prefix
; Uses $R7 to $R9.
Function ${prefix}DravineRunning
  ; GENERIC_READ | GENERIC_WRITE, every sharing mode, OPEN_EXISTING: as the program opens it.
  System::Call 'kernel32::CreateFileW(w "$APPDATA\Dravine\instance.lock", i 0xC0000000, i 7, \
      p 0, i 3, i 0x80, p 0) p .R7'
  StrCpy $R8 0 ; no lock file: no program has run here
  ${If} $R7 P<> -1
    System::Alloc 32 ; an OVERLAPPED, zeroed: the lock from offset 0
    Pop $R9
    ; LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY over the whole file.
    System::Call 'kernel32::LockFileEx(p R7, i 3, i 0, i 0xFFFFFFFF, i 0xFFFFFFFF, p R9) i .R8'
    ${If} $R8 <> 0
      System::Call 'kernel32::UnlockFileEx(p R7, i 0, i 0xFFFFFFFF, i 0xFFFFFFFF, p R9)'
      StrCpy $R8 0
    ${Else}
      StrCpy $R8 1
    ${EndIf}
    System::Free $R9
    System::Call 'kernel32::CloseHandle(p R7)'
  ${EndIf}
  Push $R8
FunctionEnd

; Asks a running Dravine to close (its main window's close ends the program, which keeps its
; files whole as it goes) and waits for it; when it stays, the player is told to close it, and
; a silent run gives up. Aborts the section when Dravine still runs.
Function ${prefix}CloseDravine
  Push $0
  Push $1
  Call ${prefix}DravineRunning
  Pop $0
  ${If} $0 == 1
    MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "Dravine is running and must be closed first.$\r$\n$\r$\nClick OK to close it, or Cancel to stop." /SD IDOK IDOK close
    DetailPrint "Dravine is running: nothing was changed."
    Abort
    close:
    DetailPrint "Closing Dravine..."
    retry:
    FindWindow $1 "${WINDOW_CLASS}" "${WINDOW_TITLE}"
    ${If} $1 <> 0
      SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${EndIf}
    StrCpy $1 0
    ${Do}
      Call ${prefix}DravineRunning
      Pop $0
      ${If} $0 == 0
      ${OrIf} $1 >= 20
        ${Break}
      ${EndIf}
      Sleep 500
      IntOp $1 $1 + 1
    ${Loop}
    ${If} $0 == 1
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Dravine is still running. Close it (also any message it shows), then click Retry." /SD IDCANCEL IDRETRY retry
      DetailPrint "Dravine is still running: nothing was changed."
      Abort
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DRAVINE_RUNNING_FUNCTION ""
!insertmacro DRAVINE_RUNNING_FUNCTION "un."

; ---- The installer ----

Var WebView2Link

Function .onInit
  SetShellVarContext current
FunctionEnd

; 1 when the Evergreen WebView2 Runtime is installed for the machine or for this user, where
; Microsoft's documentation says to look: a version ("pv") that is neither empty nor 0.0.0.0.
Function WebView2Present
  Push $0
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\Microsoft\EdgeUpdate\Clients\${WEBVIEW2_CLIENT}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\Microsoft\EdgeUpdate\Clients\${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    StrCpy $0 0
  ${Else}
    StrCpy $0 1
  ${EndIf}
  Exch $0
FunctionEnd

Function OpenWebView2Download
  Pop $0
  ExecShell "open" "${WEBVIEW2_DOWNLOAD}"
FunctionEnd

; Shown only when the runtime is absent: without it the program cannot open a window.
Function WebView2Page
  Call WebView2Present
  Pop $0
  ${If} $0 == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Microsoft Edge WebView2 Runtime needed" \
      "Dravine draws its windows with it."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 56u "The Microsoft Edge WebView2 Runtime is not installed on this computer, and Dravine cannot start without it.$\r$\n$\r$\nInstall the Evergreen Runtime from Microsoft's page below (it is free and needs no restart), then click Install."
  Pop $0
  ${NSD_CreateLink} 0 64u 100% 12u "${WEBVIEW2_DOWNLOAD}"
  Pop $WebView2Link
  SetCtlColors $WebView2Link 0066CC transparent
  ${NSD_OnClick} $WebView2Link OpenWebView2Download
  nsDialogs::Show
FunctionEnd

Function WebView2PageLeave
  Call WebView2Present
  Pop $0
  ${If} $0 != 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "The WebView2 Runtime is still not installed. Install it from Microsoft's page first, or click Cancel and install Dravine later."
    Abort
  ${EndIf}
FunctionEnd

Section "Dravine"
  Call CloseDravine
  SetOutPath "$INSTDIR"
  ; Over an older version: its program files are replaced; the player's files live elsewhere.
  File "${STAGE}/dravine.exe"
  File "${STAGE}/WebView2Loader.dll"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Dravine.lnk" "$INSTDIR\dravine.exe" "" "$INSTDIR\dravine.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dravine.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; ---- The uninstaller ----

Var RemoveData
Var RemoveDataBox

Function un.onInit
  SetShellVarContext current
  StrCpy $RemoveData 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    StrCpy $RemoveData 1
  ${EndIf}
FunctionEnd

Function un.DataPage
  !insertmacro MUI_HEADER_TEXT "Uninstall Dravine" "Remove Dravine from this computer."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 48u "Dravine will be removed from this computer.$\r$\n$\r$\nYour match journal, your LP history, the cached statistics and your settings stay on this computer (the journal in $APPDATA\Dravine), where Dravine finds them when you install it again."
  Pop $0
  ${NSD_CreateCheckbox} 0 56u 100% 12u "Also remove my match journal and data"
  Pop $RemoveDataBox
  ${If} $RemoveData == 1
    ${NSD_Check} $RemoveDataBox
  ${EndIf}
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:Uninstall"
  nsDialogs::Show
FunctionEnd

Function un.DataPageLeave
  ${NSD_GetState} $RemoveDataBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $RemoveData 1
  ${Else}
    StrCpy $RemoveData 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseDravine
  ; Only the files the installer put there: the folder may hold what the player put in it.
  Delete "$INSTDIR\dravine.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Dravine.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $RemoveData == 1
  ${AndIf} $APPDATA != ""
    RMDir /r "$APPDATA\Dravine"
  ${EndIf}
  ${If} $RemoveData == 1
  ${AndIf} $LOCALAPPDATA != ""
    RMDir /r "$LOCALAPPDATA\Dravine"
  ${EndIf}
SectionEnd
