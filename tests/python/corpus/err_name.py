# expect: error NameError 5
n = 3
if n > 5:
    m = 1
print(n + m)
