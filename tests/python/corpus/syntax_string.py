# expect: syntax SyntaxError 3
x = 1
print('не закрыта)
def f():
    pass
