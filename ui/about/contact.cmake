# The author's contact details in the About window: settings of the build, in UTF-8.
# The defaults are placeholders, which the window shows in the user's language.
set(quorvane_contact_default_NAME "A. N. Author")
set(quorvane_contact_default_STREET "1 Main Street")
set(quorvane_contact_default_TOWN "Anytown, Province")
set(quorvane_contact_default_COUNTRY "Country")
set(quorvane_contact_default_POSTAL_CODE "A1A 1A1")
set(quorvane_contact_default_EMAIL "author@example.com")
set(QUORVANE_CONTACT_NAME "${quorvane_contact_default_NAME}" CACHE STRING "Contact name in the About window")
set(QUORVANE_CONTACT_STREET "${quorvane_contact_default_STREET}" CACHE STRING "Street address in the About window")
set(QUORVANE_CONTACT_TOWN "${quorvane_contact_default_TOWN}" CACHE STRING "Town and province in the About window")
set(QUORVANE_CONTACT_COUNTRY "${quorvane_contact_default_COUNTRY}" CACHE STRING "Country in the About window")
set(QUORVANE_CONTACT_POSTAL_CODE "${quorvane_contact_default_POSTAL_CODE}" CACHE STRING "Postal code in the About window")
set(QUORVANE_CONTACT_EMAIL "${quorvane_contact_default_EMAIL}" CACHE STRING "E-mail address in the About window")

# Each value goes into a C string literal: escape what would end or bend it.
set(QUORVANE_CONTACT_PLACEHOLDERS true)
foreach(field NAME STREET TOWN COUNTRY POSTAL_CODE EMAIL)
    set(value "${QUORVANE_CONTACT_${field}}")
    if(NOT value STREQUAL quorvane_contact_default_${field})
        set(QUORVANE_CONTACT_PLACEHOLDERS false)
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(QUORVANE_CONTACT_${field}_C "${value}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/about_contact.h.in
               ${PROJECT_BINARY_DIR}/generated/ui/about/about_contact.h @ONLY)
