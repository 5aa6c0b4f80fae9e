# Runs many programs in one CPython process, each with its own input, and reports for each: how it ended (compile
# error, runtime error, a line budget spent, or finished) with the error's class and line, its output as hex bytes,
# and every global variable's final value.
import io
import sys

directory, count, budget = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
real_stdout = sys.stdout


class Budget(BaseException):
    pass


def value_text(name, v):
    try:
        if type(v) is bool:
            return f'#VAR {name} bool {v}\n'
        if type(v) is int:
            return f'#VAR {name} int {v}\n'
        if type(v) is list and all(type(x) in (int, bool) for x in v):
            return f'#VAR {name} list' + ''.join(' ' + str(x) for x in v) + '\n'
    except ValueError:
        pass
    return f'#VAR {name} other\n'


def run(index):
    source = open(f'{directory}/{index}.py', 'rb').read()
    text = open(f'{directory}/{index}.in', 'rb').read().decode('utf-8', 'surrogateescape')
    try:
        code = compile(source, 'program', 'exec', dont_inherit=True)
    except SyntaxError as e:
        return f'#SYNTAX {type(e).__name__} {e.lineno or 0}\n'
    except ValueError:
        return '#SYNTAX SyntaxError 0\n'
    out = io.StringIO()
    sys.stdin = io.StringIO(text, newline=None)
    sys.stdout = out
    scope = {'__name__': '__main__'}
    lines = [0]

    def tracer(frame, event, arg):
        if frame.f_code.co_filename == 'program' and event == 'line':
            lines[0] += 1
            if lines[0] > budget:
                raise Budget()
        return tracer

    status = '#OK\n'
    sys.settrace(tracer)
    try:
        exec(code, scope)
    except Budget:
        status = '#ENDLESS\n'
    except BaseException as e:
        line = 0
        tb = e.__traceback__
        while tb is not None:
            if tb.tb_frame.f_code.co_filename == 'program':
                line = tb.tb_lineno
            tb = tb.tb_next
        status = f'#ERROR {type(e).__name__} {line}\n'
    finally:
        sys.settrace(None)
        sys.stdout = real_stdout
        sys.stdin = sys.__stdin__
    report = [status, '#OUTPUT ' + out.getvalue().encode('utf-8', 'surrogateescape').hex() + '\n']
    for name, v in scope.items():
        if not name.startswith('__'):
            report.append(value_text(name, v))
    return ''.join(report)


for i in range(count):
    real_stdout.write(f'#PROGRAM {i}\n' + run(i) + '#END\n')
