# The release being built, as the top entry of data/changelog tells it: its
# version must be the project's, and its date is the release date that
# software centres show.
set(zem_changelog ${PROJECT_SOURCE_DIR}/data/changelog)
file(STRINGS ${zem_changelog} zem_changelog_lines)

list(GET zem_changelog_lines 0 zem_changelog_head)
if(NOT zem_changelog_head MATCHES "^zem \\(([^)]+)\\) ")
  message(FATAL_ERROR "data/changelog does not start with an entry \"zem (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog's top entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()

# The first trailer line " -- NAME <ADDRESS>  Day, DD Mon YYYY hh:mm:ss +zzzz".
list(FILTER zem_changelog_lines INCLUDE REGEX "^ -- ")
list(GET zem_changelog_lines 0 zem_changelog_trailer)
set(zem_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(zem_month_numbers 01 02 03 04 05 06 07 08 09 10 11 12)
if(zem_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  set(zem_day ${CMAKE_MATCH_1})
  set(zem_year ${CMAKE_MATCH_3})
  list(FIND zem_months ${CMAKE_MATCH_2} zem_month)
endif()
if(NOT DEFINED zem_day OR zem_month EQUAL -1)
  message(FATAL_ERROR "data/changelog's top entry has no date line \" -- NAME <ADDRESS>  Day, DD Mon YYYY ...\"")
endif()
list(GET zem_month_numbers ${zem_month} zem_month)
set(ZEM_RELEASE_DATE ${zem_year}-${zem_month}-${zem_day})
