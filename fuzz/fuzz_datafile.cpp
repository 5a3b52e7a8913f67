// The data-file loader on arbitrary bytes: it must refuse what it cannot read without crashing,
// hanging or allocating far beyond what the file could hold.

#include "Platform/MessageService.h"
#include "core/AppFolders.h"
#include "core/Questionnaire.h"
#include "core/QuestionnaireDataFile.h"

#include "FuzzWorkFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Answers every box with Cancel (or OK), so a failure never asks for a retry.
class CancellingMessages final : public MessageService
{
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    void beep() override { }
};

// Live heap bytes, followed while an input is loaded.
std::int64_t g_live = 0;
std::int64_t g_peak = 0;
bool g_tracking = false;

void onMalloc(const volatile void *, size_t size)
{
    if (!g_tracking)
        return;
    g_live += std::int64_t(size);
    if (g_live > g_peak)
        g_peak = g_live;
}

void onFree(const volatile void *ptr)
{
    if (g_tracking && ptr)
        g_live -= std::int64_t(__sanitizer_get_allocated_size(const_cast<const void *>(ptr)));
}

QString g_input;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Work in a folder of our own, never in the user's cache or settings.
    const QString root = FuzzWorkFolder();
    if (!EnsureTempFolder())
        std::abort();
    g_input = root + QStringLiteral("/input.qop");
    setMessageService(std::make_unique<CancellingMessages>());
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile input(g_input);
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        input.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        Questionnaire questionnaire;
        g_live = 0;
        g_peak = 0;
        g_tracking = true;
        LoadQuestionnaireData(g_input, questionnaire);
        g_tracking = false;
        // Records take more room in memory than in the file (a counted string of n bytes becomes
        // a string of n characters, an empty one still a string object), but only by a bounded
        // factor; a fixed allowance covers the reader's buffer and the file objects.
        const std::int64_t allowed = 40 * std::int64_t(size) + 2 * 1024 * 1024;
        if (g_peak > allowed) {
            std::fprintf(stderr, "load of %zu bytes allocated %lld bytes\n", size,
                         static_cast<long long>(g_peak));
            std::abort();
        }
    }
    const QDir temp(TempFolder());
    for (const QString &name : temp.entryList({QStringLiteral("test*.qst")}, QDir::Files))
        QFile::remove(temp.filePath(name));
    return 0;
}
