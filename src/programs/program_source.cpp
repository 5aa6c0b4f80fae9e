// Reading program files: what the path is, how big, which encoding; the text as UTF-8 with LF line ends.
#include "program_source.h"

#include "program_description.h"

#include <algorithm>
#include <array>
#include <cerrno>

using namespace std::string_view_literals;

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& name) { return "«" + name + "»"; }

SourceFile Refused(std::string message) {
    SourceFile file;
    file.error = std::move(message);
    return file;
}

std::string WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "это папка, а не файл программы";
    if (S_ISFIFO(mode)) return "это именованный канал (FIFO), а не файл программы";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл программы";
    if (S_ISSOCK(mode)) return "это сокет, а не файл программы";
    return "это не обычный файл";
}

std::string OpenFailure(const std::string& name, int error) {
    switch (error) {
    case ENOENT: return "Файл " + name + " не найден.";
    case ENOTDIR: return "Файл " + name + " не найден: часть пути — не папка.";
    case EACCES:
    case EPERM: return "Файл " + name + " не удаётся прочитать: нет доступа.";
    case ELOOP: return "Файл " + name + " не открыт: символические ссылки замыкаются в кольцо.";
    case ENAMETOOLONG: return "Файл " + name + " не открыт: слишком длинное имя.";
    default: return "Файл " + name + " не удаётся прочитать (код ошибки " + std::to_string(error) + ").";
    }
}

std::string TooBig(const std::string& name) { return "Файл " + name + " слишком большой для программы (больше 1 МБ)."; }

// Reads at most limit + 1 bytes, so a file that grows while it is read is still caught.
int ReadAll(int fd, std::string& bytes, std::size_t limit) {
    std::array<char, 1 << 16> chunk;
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, chunk.data(), std::min(chunk.size(), limit + 1 - bytes.size()));
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return 0;
}

// Length of the UTF-8 sequence starting at i, 0 when it is not a valid one (overlong, surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (at(i + k) & 0x3F);
    }
    if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its byte order mark; false on a lone surrogate or an odd byte at the end.
bool FromUtf16(std::string_view bytes, bool littleEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(littleEndian ? (b << 8 | a) : (a << 8 | b));
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = unit(i);
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return false;
            const std::uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, code);
    }
    return true;
}

// Windows-1251's upper half as Unicode; 0 where the code page defines no character (0x98).
constexpr std::array<std::uint16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x00BE, 0x0457};

std::uint32_t Cp1251(unsigned char c) {
    if (c < 0x80) return c;
    if (c >= 0xC0) return 0x0410 + (c - 0xC0);  // А..я
    return kCp1251High[c - 0x80];
}

bool IsCyrillic(std::uint32_t code) { return code >= 0x0400 && code <= 0x04FF; }
bool IsLatin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Russian text in Windows-1251: every byte a character of the code page, some Cyrillic letters, and no word
// mixing Latin and Cyrillic letters (which is what Latin-1 or another code page read this way gives).
bool FromCp1251(std::string_view bytes, std::string& out) {
    bool cyrillic = false, wordLatin = false, wordCyrillic = false;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const std::uint32_t code = Cp1251(c);
        if (code == 0) return false;
        const bool latin = IsLatin(c), russian = IsCyrillic(code);
        if (!latin && !russian) wordLatin = wordCyrillic = false;
        wordLatin |= latin;
        wordCyrillic |= russian;
        if (wordLatin && wordCyrillic) return false;
        cyrillic |= russian;
        AppendUtf8(out, code);
    }
    return cyrillic;
}

// Control characters other than tab, line ends and form feed (the NUL bytes of binary files above all).
bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0x7F || (u < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f');
    });
}

// UTF-16 saved without a byte order mark: every other byte zero in a text of Latin letters.
bool LooksLikeUtf16WithoutBom(std::string_view bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 512);
    if (n < 4) return false;
    std::size_t evenZeros = 0, oddZeros = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    return evenZeros * 4 >= n * 3 / 2 || oddZeros * 4 >= n * 3 / 2;  // at least three quarters of one half
}

std::string WithLfEndings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

}  // namespace

std::string_view EncodingName(SourceEncoding encoding) {
    switch (encoding) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf8WithBom: return "UTF-8 с меткой BOM";
    case SourceEncoding::Utf16LE: return "UTF-16 LE";
    case SourceEncoding::Utf16BE: return "UTF-16 BE";
    case SourceEncoding::Windows1251: return "Windows-1251";
    }
    return "UTF-8";
}

SourceFile DecodeProgramText(std::string bytes, const std::string& fileName) {
    const std::string name = Quoted(fileName);
    const std::string_view view(bytes);
    SourceFile file;
    std::string text;
    if (view.starts_with("\xFF\xFE\0\0"sv) || view.starts_with("\0\0\xFE\xFF"sv))
        return Refused("Файл " + name + " в кодировке UTF-32: сохраните его в UTF-8 и откройте снова.");
    if (view.starts_with("\xEF\xBB\xBF")) {
        file.encoding = SourceEncoding::Utf8WithBom;
        text = view.substr(3);
        if (!IsUtf8(text))
            return Refused("Файл " + name + " помечен как UTF-8, но в нём есть байты не из UTF-8: файл повреждён.");
    } else if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
        file.encoding = view[0] == '\xFF' ? SourceEncoding::Utf16LE : SourceEncoding::Utf16BE;
        if (!FromUtf16(view.substr(2), file.encoding == SourceEncoding::Utf16LE, text))
            return Refused("Файл " + name + " помечен как UTF-16, но повреждён: в нём есть неполные символы.");
    } else if (view.find('\0') != std::string_view::npos) {
        if (LooksLikeUtf16WithoutBom(view))
            return Refused("Файл " + name + " похож на UTF-16 без метки BOM: сохраните его в UTF-8 и откройте снова.");
        return Refused("Файл " + name + " не похож на текст программы: в нём есть нулевые байты.");
    } else if (IsUtf8(view)) {
        text = std::move(bytes);
    } else if (FromCp1251(view, text)) {
        file.encoding = SourceEncoding::Windows1251;
    } else {
        return Refused("Файл " + name + " не в кодировке UTF-8 и не похож на русский текст в Windows-1251: "
                       "сохраните его в UTF-8 и откройте снова.");
    }
    if (HasControlBytes(text))
        return Refused("Файл " + name + " не похож на текст программы: в нём есть управляющие символы.");
    file.text = WithLfEndings(text);
    return file;
}

SourceFile ReadProgramFile(const std::filesystem::path& path) {
    const std::string name = Quoted(path.filename().string());
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is then checked on what was
    // opened, not on a name that could change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0)
            return Refused("«" + path.filename().string() + "» — " + WhatItIs(info.st_mode) + ".");
        return Refused(OpenFailure(name, error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Refused(OpenFailure(name, errno));
    if (!S_ISREG(info.st_mode)) return Refused("«" + path.filename().string() + "» — " + WhatItIs(info.st_mode) + ".");
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxProgramBytes) return Refused(TooBig(name));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    if (const int error = ReadAll(fd, bytes, kMaxProgramBytes); error != 0) {
        if (error == EISDIR) return Refused("«" + path.filename().string() + "» — это папка, а не файл программы.");
        return Refused("Файл " + name + " не удаётся прочитать (код ошибки " + std::to_string(error) + ").");
    }
    if (bytes.size() > kMaxProgramBytes) return Refused(TooBig(name));
    return DecodeProgramText(std::move(bytes), path.filename().string());
}

std::string TitleFor(const std::filesystem::path& path, tree::Language language) {
    return path.filename().string() + " — " + ProgramNameIn(language);
}
