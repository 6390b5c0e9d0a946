# The author's contact details in the About window: settings of the build, in UTF-8.
set(QUORVANE_CONTACT_NAME "A. N. Author" CACHE STRING "Contact name in the About window")
set(QUORVANE_CONTACT_STREET "1 Main Street" CACHE STRING "Street address in the About window")
set(QUORVANE_CONTACT_TOWN "Anytown, Province" CACHE STRING "Town and province in the About window")
set(QUORVANE_CONTACT_COUNTRY "Country" CACHE STRING "Country in the About window")
set(QUORVANE_CONTACT_POSTAL_CODE "A1A 1A1" CACHE STRING "Postal code in the About window")
set(QUORVANE_CONTACT_EMAIL "author@example.com" CACHE STRING "E-mail address in the About window")

# Each value goes into a C string literal: escape what would end or bend it.
foreach(field NAME STREET TOWN COUNTRY POSTAL_CODE EMAIL)
    set(value "${QUORVANE_CONTACT_${field}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(QUORVANE_CONTACT_${field}_C "${value}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/about_contact.h.in
               ${PROJECT_BINARY_DIR}/generated/ui/about/about_contact.h @ONLY)
