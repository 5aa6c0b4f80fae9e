// The buffered writer, its file-descriptor and stream ends, and the causes of failures in Russian.
#include "output_sink.h"

#include <cerrno>
#include <ostream>

#include <poll.h>
#include <unistd.h>

OutputSink::OutputSink(std::size_t capacity) : capacity_(capacity) { buffer_.reserve(capacity); }

void OutputSink::WriteSlow(std::string_view bytes) {
    Drain();
    if (bytes.size() >= capacity_) {  // too big to buffer: straight through
        if (error_ == 0) error_ = Deliver(bytes);
        handedOn_ += bytes.size();
        return;
    }
    buffer_.append(bytes);
}

void OutputSink::Drain() {
    if (!buffer_.empty() && error_ == 0) error_ = Deliver(buffer_);
    handedOn_ += buffer_.size();
    buffer_.clear();
}

bool OutputSink::Flush() {
    Drain();
    return error_ == 0;
}

FdSink::~FdSink() { Flush(); }

int FdSink::Deliver(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // a non-blocking pipe that is full: wait
            pollfd wait{fd_, POLLOUT, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        return n < 0 ? errno : EIO;
    }
    return 0;
}

StreamSink::~StreamSink() { Flush(); }

int StreamSink::Deliver(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out_ ? 0 : EIO;
}

StringSink::~StringSink() { Flush(); }

int StringSink::Deliver(std::string_view bytes) {
    text_.append(bytes);
    return 0;
}

std::string FileErrorText(int error) {
    switch (error) {
    case ENOSPC: return "Недостаточно места на диске";
    case EDQUOT: return "Превышена дисковая квота";
    case EACCES:
    case EPERM: return "Нет прав на запись";
    case EROFS: return "Диск доступен только для чтения";
    case ENOENT: return "Такой папки нет";
    case ENOTDIR: return "Часть пути — не папка";
    case EISDIR: return "Это папка, а не файл";
    case ELOOP: return "Символические ссылки замыкаются в кольцо";
    case ENAMETOOLONG: return "Слишком длинное имя файла";
    case EFBIG: return "Файл слишком большой для этого диска";
    case EIO: return "Ошибка ввода-вывода: диск неисправен или отключён";
    case EBADF: return "Поток закрыт";
    case EPIPE: return "Читающая сторона закрыла канал";
    case ENXIO:
    case ENODEV: return "Устройство недоступно";
    case ETXTBSY: return "Файл занят другой программой";
    case EMFILE:
    case ENFILE: return "Открыто слишком много файлов";
    case ENOMEM: return "Недостаточно памяти";
    case EEXIST: return "Файл с таким именем уже есть";
    case EXDEV: return "Файл нельзя переместить на другой диск";
    default: return "Ошибка записи (код " + std::to_string(error) + ")";
    }
}
