#include "app/program.h"

namespace quorvane {

Program::Program(const std::filesystem::path& programFolder,
                 const std::filesystem::path& userFolder)
    : m_log(programFolder, userFolder), m_help(StandardHelpFolders(), m_messages),
      m_form({m_random, m_log, m_messages, m_end, m_about, m_help, m_print}) {}

} // namespace quorvane
