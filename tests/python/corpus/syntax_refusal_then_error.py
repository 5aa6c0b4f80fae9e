# expect: syntax SyntaxError 5
def f(x):
    return x * 2
print(f(3))
y = (1 +
