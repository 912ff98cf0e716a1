# Walks the import tables of the Windows programs and plugins, recursively,
# and writes the DLLs they need that a clean Windows does not have, one path a
# line, into OUT. Fails naming every DLL found in none of the folders.
#   cmake -DOBJDUMP=... -DPASTAS="dir;dir" -DARQUIVOS="exe;dll" -DEXTRAS="dll" -DOUT=... -P dlls_windows.cmake
# EXTRAS are DLLs loaded at run time (no import names them): shipped and walked too.

cmake_minimum_required(VERSION 3.22)

# Windows' own DLLs, there on every installation from Windows 10 on; the
# api-ms-win-* and ext-ms-win-* sets are resolved by the loader itself.
set(SISTEMA
  advapi32 authz bcrypt cfgmgr32 comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dcomp dnsapi dwmapi dwrite
  dxgi gdi32 gdiplus imm32 iphlpapi kernel32 mpr msvcrt ncrypt netapi32 normaliz ntdll ole32 oleacc oleaut32
  opengl32 powrprof rpcrt4 secur32 setupapi shcore shell32 shlwapi user32 userenv usp10 uxtheme version
  winhttp wininet winmm winspool.drv wldap32 ws2_32 wtsapi32)

foreach(v OBJDUMP PASTAS ARQUIVOS OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "dlls_windows.cmake: falta -D${v}")
  endif()
endforeach()

# lower-case name -> path, the first folder that holds it wins
set(conhecidas)
foreach(pasta IN LISTS PASTAS)
  file(GLOB dlls "${pasta}/*.dll" "${pasta}/*.DLL")
  foreach(d IN LISTS dlls)
    get_filename_component(n "${d}" NAME)
    string(TOLOWER "${n}" n)
    if(NOT DEFINED caminho_${n})
      set(caminho_${n} "${d}")
    endif()
  endforeach()
endforeach()

set(fila ${ARQUIVOS} ${EXTRAS})
set(vistos)
set(entregues)
set(faltam)
foreach(e IN LISTS EXTRAS)
  list(APPEND entregues "${e}")
endforeach()
while(fila)
  list(POP_FRONT fila arquivo)
  if(arquivo IN_LIST vistos)
    continue()
  endif()
  list(APPEND vistos "${arquivo}")
  if(NOT EXISTS "${arquivo}")
    message(FATAL_ERROR "Arquivo a examinar não encontrado: ${arquivo}")
  endif()
  execute_process(COMMAND "${OBJDUMP}" -p "${arquivo}" OUTPUT_VARIABLE saida RESULT_VARIABLE rc ERROR_VARIABLE erro)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${arquivo} falhou: ${erro}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" nomes "${saida}")
  get_filename_component(quem "${arquivo}" NAME)
  foreach(linha IN LISTS nomes)
    string(REGEX REPLACE "^DLL Name: " "" nome "${linha}")
    string(STRIP "${nome}" nome)
    string(TOLOWER "${nome}" n)
    string(REGEX REPLACE "\\.dll$" "" base "${n}")
    if(base IN_LIST SISTEMA OR n MATCHES "^(api|ext)-ms-win-")
      continue()
    endif()
    if(DEFINED caminho_${n})
      set(p "${caminho_${n}}")
      if(NOT p IN_LIST entregues)
        list(APPEND entregues "${p}")
        list(APPEND fila "${p}")
      endif()
    else()
      list(APPEND faltam "${nome} (importada por ${quem})")
    endif()
  endforeach()
endwhile()

if(faltam)
  list(REMOVE_DUPLICATES faltam)
  list(JOIN faltam "\n  " texto)
  list(JOIN PASTAS "\n  " pastas)
  message(FATAL_ERROR "DLLs não encontradas no SDK nem no MinGW, e que o Windows não traz:\n  ${texto}\n"
                      "Pastas procuradas:\n  ${pastas}")
endif()
list(SORT entregues)
list(JOIN entregues "\n" texto)
file(WRITE "${OUT}" "${texto}\n")
list(LENGTH entregues quantas)
message(STATUS "DLLs a entregar: ${quantas} (lista em ${OUT})")
