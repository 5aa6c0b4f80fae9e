# expect: refused 3
a = [1, 2, 3]
def double(x):
    return 2 * x
print(double(a[0]))
