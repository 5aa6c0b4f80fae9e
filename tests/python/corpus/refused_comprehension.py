# expect: refused 2
a = [i * i for i in range(5)]
print(a)
