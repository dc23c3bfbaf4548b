#include "language/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "language/Tr.h"

namespace sodrava {
namespace {

// Each translation's English is the C library's own text, so the English reads as before.
constexpr std::pair<int, const char*> kTexts[] = {
    {EPERM, TrKey("Veiksmas neleidžiamas")},
    {ENOENT, TrKey("Nėra tokio failo ar aplanko")},
    {EIO, TrKey("Įvesties ar išvesties klaida")},
    {ENXIO, TrKey("Nėra tokio įrenginio ar adreso")},
    {E2BIG, TrKey("Per ilgas argumentų sąrašas")},
    {ENOEXEC, TrKey("Netinkamas vykdomojo failo formatas")},
    {ENOMEM, TrKey("Nepavyko skirti atminties")},
    {EACCES, TrKey("Prieiga uždrausta")},
    {EBUSY, TrKey("Įrenginys ar išteklius užimtas")},
    {EEXIST, TrKey("Failas jau yra")},
    {EXDEV, TrKey("Netinkama nuoroda tarp įrenginių")},
    {ENOTDIR, TrKey("Tai ne aplankas")},
    {EISDIR, TrKey("Tai aplankas")},
    {EINVAL, TrKey("Netinkamas argumentas")},
    {EMFILE, TrKey("Atverta per daug failų")},
    {ETXTBSY, TrKey("Vykdomasis failas užimtas")},
    {EFBIG, TrKey("Per didelis failas")},
    {ENOSPC, TrKey("Įrenginyje nebeliko vietos")},
    {EROFS, TrKey("Failų sistema tik skaitymui")},
    {EPIPE, TrKey("Nutrūko kanalas")},
    {ENAMETOOLONG, TrKey("Per ilgas failo vardas")},
    {ENOTEMPTY, TrKey("Aplankas netuščias")},
    {ELOOP, TrKey("Per daug simbolinių nuorodų lygių")},
    {EDQUOT, TrKey("Viršyta disko kvota")},
};

}  // namespace

std::string SystemErrorText(int error)
{
    for (const auto& [value, lithuanian] : kTexts)
        if (value == error)
            return TrTool(lithuanian);
    // strerror may hand back a buffer the next call frees, and workers call this too.
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace sodrava
