// SPDX-License-Identifier: GPL-3.0-or-later
// pe_info.exe FILE: what Windows itself reads from an executable, for the Wine checks.
// The version resource as Explorer's Details tab gets it (GetFileVersionInfo), one
// "Key=value" line each; the manifest's text; and whether the system takes that manifest
// as an activation context, as the loader does before the program's first instruction.
// Output is UTF-8, one line per item.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first conversion call only measures, the second fills a buffer of exactly that size. The
// length is passed explicitly, so the count holds no terminator.
void Print(const char* key, const std::wstring& value)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()), out.data(), n, nullptr, nullptr);
    std::printf("%s=%s\n", key, out.c_str());
}

std::wstring Numbers(DWORD ms, DWORD ls)
{
    return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." + std::to_wstring(HIWORD(ls)) + L"."
           + std::to_wstring(LOWORD(ls));
}

bool VersionResource(const wchar_t* file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0)
        return false;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data()))
        return false;
    void* value = nullptr;
    UINT length = 0;
    // The query returns a pointer into data rather than a copy, so data must outlive every use of
    // value.
    if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    Print("FixedFileVersion", Numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    Print("FixedProductVersion", Numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    Print("FixedFileType", std::to_wstring(fixed->dwFileType));
    struct Translation {
        WORD language;
        WORD codePage;
    };
    // Only the first language and code page pair is used, even when the resource lists several.
    // The Fixed lines are already printed if this returns false.
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(Translation))
        return false;
    const auto* translation = static_cast<const Translation*>(value);
    wchar_t block[64];
    // Four hex digits each: language 0x0409 with code page 0x04b0 gives
    // "\StringFileInfo\040904b0\", 25 characters, well within the 64.
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    Print("Translation", block);
    for (const char* key : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                            "OriginalFilename", "ProductName", "ProductVersion"}) {
        // Widening char by char is exact here because the keys are plain ASCII.
        const std::wstring path = block + std::wstring(key, key + std::char_traits<char>::length(key));
        // A string the resource lacks, or holds empty, prints no line and does not fail the
        // function.
        if (VerQueryValueW(data.data(), path.c_str(), &value, &length) && length > 0)
            Print(key, static_cast<const wchar_t*>(value));
    }
    return true;
}

bool Manifest(const wchar_t* file)
{
    // Mapped as data: no code of the file runs and its imports are not loaded.
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return false;
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) {
        FreeLibrary(module);
        return false;
    }
    std::printf("Manifest<<\n");
    std::fwrite(LockResource(loaded), 1, SizeofResource(module, resource), stdout);
    std::printf("\n>>\n");
    // Only after the write, since the locked pointer lies inside the mapped module.
    FreeLibrary(module);

    ACTCTXW context{};
    context.cbSize = sizeof context;
    // Without this flag the system ignores lpResourceName.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = file;
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE handle = CreateActCtxW(&context);
    // Failure is INVALID_HANDLE_VALUE, not null. A refusal still returns true: the manifest was
    // found, and the refusal is itself a result to print.
    if (handle == INVALID_HANDLE_VALUE) {
        std::printf("ActivationContext=refused (error %lu)\n", GetLastError());
        return true;
    }
    std::printf("ActivationContext=accepted\n");
    // The context is created but never activated, so dropping this one reference is all the
    // cleanup.
    ReleaseActCtx(handle);
    return true;
}

}   // namespace

// The two parts run independently, and a missing one is reported as a "none" line. The exit code
// is 0 even then; 2 means only a wrong argument count.
int wmain(int argc, wchar_t** argv)
{
    // Lines end in "\n" alone, as the checks read them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 2) {
        std::fputs("usage: pe_info FILE\n", stderr);
        return 2;
    }
    if (!VersionResource(argv[1]))
        std::printf("VersionResource=none (error %lu)\n", GetLastError());
    if (!Manifest(argv[1]))
        std::printf("Manifest=none (error %lu)\n", GetLastError());
    return 0;
}
