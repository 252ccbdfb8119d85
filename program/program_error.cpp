#include "program/program_error.h"

#include <cerrno>

namespace program::error {

int FromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return kNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return kNotPermitted;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case EAGAIN:
    case ESTALE:
      return kNotReady;
    case EIO:
      return kDeviceIo;
    case EISDIR:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return kBadName;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    default:
      return kAccessFailed;
  }
}

}  // namespace program::error
