// Reading program files and compiling them into runs.
#include "program_source.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

bool LooksBinary(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0 || (u < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f');
    });
}

// Valid UTF-8 or plain ASCII; a Windows-1251 source would show as garbage, so it is refused too.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (follow < 0 || i + static_cast<std::size_t>(follow) >= text.size()) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

}  // namespace

SourceFile ReadProgramFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string name = path.filename().string();
    if (!std::filesystem::exists(path, ec)) return {{}, "Файл «" + name + "» не найден."};
    if (std::filesystem::is_directory(path, ec)) return {{}, "«" + name + "» — это папка, а не файл программы."};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {{}, "Файл «" + name + "» не удаётся прочитать."};
    if (size > kMaxProgramBytes) return {{}, "Файл «" + name + "» слишком большой для программы (больше 1 МБ)."};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "Файл «" + name + "» не удаётся прочитать: нет доступа."};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {{}, "Файл «" + name + "» не удаётся прочитать."};
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (LooksBinary(text)) return {{}, "Файл «" + name + "» не похож на текст программы на Паскале."};
    if (!IsUtf8(text)) return {{}, "Файл «" + name + "» не в кодировке UTF-8: сохраните его в UTF-8 и откройте снова."};
    return {std::move(text), {}};
}

std::string TitleFor(const std::filesystem::path& path) {
    return path.filename().string() + " — Массивы в Паскале: шаг за шагом";
}
