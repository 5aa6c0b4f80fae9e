# expect: syntax SyntaxError 3
a = [1, 2, 3]
print(a[0],
x = 5
print(x)
