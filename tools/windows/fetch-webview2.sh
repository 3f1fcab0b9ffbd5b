#!/usr/bin/env bash
# Restores the WebView2 SDK (headers and the loader DLL) from NuGet with the .NET SDK into the
# Windows libraries' cache, once per version; prints the package folder.
set -euo pipefail
root=${DRAVINE_WINDOWS_DEPS:-$HOME/.cache/dravine/windows}
version=${WEBVIEW2_VERSION:-1.0.2903.40}
packages=$root/nuget
folder=$packages/microsoft.web.webview2/$version
if [ ! -e "$folder/build/native/include/WebView2.h" ]; then
  project=$(mktemp -d)
  trap 'rm -rf "$project"' EXIT
  cat >"$project/restore.csproj" <<XML
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include="Microsoft.Web.WebView2" Version="$version" /></ItemGroup>
</Project>
XML
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 \
    dotnet restore "$project/restore.csproj" --packages "$packages" >&2
fi
echo "$folder"
