# Writes the manual page hexpop(6) from README.md: the usage lines and the options table of "Running
# the game", so the page and the README cannot drift apart.
#   cmake -DREADME=README.md -DOUT=hexpop.6 -DVERSION=0.1.0 -DDATE=2027-01-04 -P ReadmeManPage.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var README OUT VERSION DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ReadmeManPage: ${var} is not set")
  endif()
endforeach()

# Markdown of one table cell or line as roff: `code` bold with its minus signs as such, *word* in
# italics, [text](link) as its text, backslashes escaped.
function(markdown_to_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
  set(result "")
  while(text MATCHES "^([^`]*)`([^`]*)`(.*)$")
    set(before "${CMAKE_MATCH_1}")
    set(code "${CMAKE_MATCH_2}")
    set(text "${CMAKE_MATCH_3}")
    string(REPLACE "-" "\\-" code "${code}")
    string(APPEND result "${before}\\fB${code}\\fR")
  endwhile()
  string(APPEND result "${text}")
  string(REGEX REPLACE "\\*([^* ][^*]*)\\*" "\\\\fI\\1\\\\fR" result "${result}")
  # A line may not start with a control character.
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(STRINGS "${README}" lines ENCODING UTF-8)
set(section "")
set(in_code FALSE)
set(synopsis "")
set(options "")
set(seen_table FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^# ")
    continue()
  endif()
  if(line MATCHES "^## (.*)$")
    set(section "${CMAKE_MATCH_1}")
    continue()
  endif()
  if(NOT section STREQUAL "Running the game")
    continue()
  endif()
  if(line MATCHES "^```")
    if(in_code)
      set(in_code FALSE)
    else()
      set(in_code TRUE)
    endif()
    continue()
  endif()
  if(in_code)
    markdown_to_roff("`${line}`" roff)
    string(APPEND synopsis ".br\n${roff}\n")
  elseif(line MATCHES "^\\| option \\| meaning \\|")
    set(seen_table TRUE)
  elseif(seen_table AND line MATCHES "^\\|---")
  elseif(seen_table AND line MATCHES "^\\| (.*) \\| (.*) \\|$")
    markdown_to_roff("${CMAKE_MATCH_1}" name)
    markdown_to_roff("${CMAKE_MATCH_2}" meaning)
    string(APPEND options ".TP\n${name}\n${meaning}\n")
  elseif(seen_table)
    break()
  endif()
endforeach()
if(synopsis STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "ReadmeManPage: ${README} has no usage lines or no options table under \"Running the game\"")
endif()

file(WRITE "${OUT}" ".\\\" Made from README.md by cmake/ReadmeManPage.cmake; edit the README, not this page.
.TH HEXPOP 6 \"${DATE}\" \"hexpop ${VERSION}\" \"Games\"
.SH NAME
hexpop \\- a bubble shooter with one hundred levels
.SH SYNOPSIS
.nf
${synopsis}.fi
.SH DESCRIPTION
Hexpop is a bubble shooter.
Aim from the launcher at the bottom, shoot coloured balls into the hexagonal field, burst groups of
three or more and let the cut\\-off balls fall into the pots.
.PP
Without options the game opens its title screen in a window.
.SH OPTIONS
${options}.SH FILES
.TP
\\fI$XDG_DATA_HOME/hexpop/preferences.sqlite\\fR (else \\fI~/.local/share/hexpop/preferences.sqlite\\fR)
The player's progress and settings.
.SH COPYRIGHT
Copyright 2026\\-2027 The Hexpop developers.
The game, its art, levels and sound recipes are under the MIT licence.
")
