# Yorla in a real terminal: the title box, English typed as it is, Russian through F12 and the
# built-in layout (the status box says "Russian"), the text kept in the editor's own codes;
# then the same on the CGA graphics path (/C), which the terminal shows readably as well.
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_init "$1"
e2e_shell

# The bytes of a file in hex, one string.
hex_of() { od -An -v -tx1 "$E2E_DIR/$1" | tr -d ' \n'; }

# One session: $1 the file to write, further parameters for yorla.
session() {
  local file="$1"
  shift
  e2e_shell_command "clear"
  e2e_run --dos "$file" "$@"
  e2e_wait_for "Yorla  1.05"
  case "$(e2e_row 2)" in
    *"Yorla  1.05"*) ;;
    *) e2e_fail "the title box is not on row 2" ;;
  esac
  e2e_keys Space  # the key that dismisses the title box
  e2e_wait_gone "Yorla  1.05"
  e2e_wait_for "File is new"
  e2e_type "y"
  e2e_wait_gone "File is new"

  e2e_type "Hello"
  e2e_wait_for "Hello"
  case "$(e2e_row 5)" in
    Hello*) ;;
    *) e2e_fail "Hello is not on row 5" ;;
  esac
  e2e_keys Enter F12
  e2e_wait_for "Russian"
  e2e_type "ghbdtn"
  e2e_wait_for "привет"
  case "$(e2e_row 6)" in
    привет*) ;;
    *) e2e_fail "привет is not on row 6" ;;
  esac

  # The text is unsaved: a terminate request writes it to TEXT.SAV beside the file, in the
  # bytes a save writes.
  local pid
  pid=$(e2e_yorla_pid)
  kill -TERM "$pid"
  e2e_wait_dead "$pid"
  local code
  code=$(e2e_wait_exit)
  [ "$code" = "143" ] || e2e_fail "exit code $code after SIGTERM"
  local saved="${file%.*}.sav"
  [ -f "$E2E_DIR/$saved" ] || e2e_fail "no $saved"
  # Hello CR LF, then привет in the editor's codes: E1 E2 AA A3 A6 E4.
  local want="48656c6c6f0d0ae1e2aaa3a6e4"
  local got
  got=$(hex_of "$saved")
  [ "${got#"$want"}" != "$got" ] || e2e_fail "$saved holds $got, expected it to start with $want"
}

session text.txt
session graphics.txt /C
