# expect: syntax SyntaxError 3
a = [1, 2, 3]
if a[0] > 0
    print(a)
