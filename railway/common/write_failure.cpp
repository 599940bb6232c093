#include "railway/common/write_failure.h"

#include <cerrno>

namespace railway {

std::string TekstPrichiny(std::error_code ec) {
    if (!ec) return "причина неизвестна";
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        switch (ec.value()) {
            case ENOSPC: return "нет места на диске";
            case EDQUOT: return "исчерпана квота диска";
            case EACCES:
            case EPERM: return "нет права на запись в папку или файл";
            case EROFS: return "диск доступен только для чтения";
            case ENOENT: return "папка не найдена";
            case EIO: return "ошибка ввода-вывода диска";
            case EISDIR: return "на месте файла стоит папка";
            case EFBIG: return "файл слишком велик для диска";
            default: break;
        }
    }
    return ec.message();
}

}  // namespace railway
