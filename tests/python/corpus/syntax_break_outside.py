# expect: syntax SyntaxError 4
x = 0
if x == 0:
    break
