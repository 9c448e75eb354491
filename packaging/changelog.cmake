# Reads the plain changelog (packaging/changelog) into the two forms the package ships:
# the Debian changelog and the AppStream releases.
#
# The plain changelog lists the releases, newest first. A release starts with the line
#   projectile VERSION (YYYY-MM-DD)
# followed by its items, each "  * " and its text, continued on lines indented by four
# spaces; blank lines between them are ignored.

# The day of the week of a date, 0 Sunday to 6 Saturday (Sakamoto's method).
function(packaging_weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${weekday} PARENT_SCOPE)
endfunction()

# The date as the Debian changelog's trailer line writes it (RFC 5322), at midnight UTC.
function(packaging_debian_date year month day out)
  packaging_weekday(${year} ${month} ${day} weekday)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR index "${month} - 1")
  list(GET months ${index} month_name)
  math(EXPR day_number "${day}")
  set(${out} "${weekday_name}, ${day_number} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Text as XML character data.
function(packaging_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Ends the release being read: its trailer line, and its last item closes its list. A
# macro, so that it appends to the variables of packaging_read_changelog.
macro(packaging_end_release)
  if(NOT item)
    message(FATAL_ERROR "${path}: the release ${version} has no item")
  endif()
  packaging_xml_text("${item}" item)
  string(APPEND debian "\n${trailer}\n")
  string(APPEND releases "<li>${item}</li></ul></description></release>")
  set(item "")
endmacro()

# Sets out_debian to the Debian changelog (each release as VERSION-1, signed by
# maintainer), out_releases to the AppStream <release> elements and out_version to the
# newest release's version.
function(packaging_read_changelog path maintainer out_debian out_releases out_version)
  file(READ ${path} text)
  # A semicolon in the text would split CMake's list of lines: it travels as a unit
  # separator and is put back at the end.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(debian "")
  set(releases "")
  set(newest "")
  set(version "")
  set(item "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^projectile ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      if(version)
        packaging_end_release()
        string(APPEND debian "\n")
        string(APPEND releases "\n")
      else()
        set(newest ${CMAKE_MATCH_1})
      endif()
      set(version ${CMAKE_MATCH_1})
      set(date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      packaging_debian_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} signed)
      set(trailer " -- ${maintainer}  ${signed}")
      string(APPEND debian "projectile (${version}-1) unstable; urgency=medium\n\n")
      string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">"
             "<description><ul>")
    elseif(version AND line MATCHES "^  \\* (.+)$")
      if(item)
        packaging_xml_text("${item}" item)
        string(APPEND releases "<li>${item}</li>")
      endif()
      set(item "${CMAKE_MATCH_1}")
      string(APPEND debian "${line}\n")
    elseif(item AND line MATCHES "^    ([^ ].*)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
      string(APPEND debian "${line}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${path}: a line that is neither a release, an item nor its "
                          "continuation: '${line}'")
    endif()
  endforeach()
  if(NOT version)
    message(FATAL_ERROR "${path}: no release")
  endif()
  packaging_end_release()
  string(REPLACE "${semicolon}" ";" debian "${debian}")
  string(REPLACE "${semicolon}" ";" releases "${releases}")
  set(${out_debian} "${debian}" PARENT_SCOPE)
  set(${out_releases} "${releases}" PARENT_SCOPE)
  set(${out_version} ${newest} PARENT_SCOPE)
endfunction()
