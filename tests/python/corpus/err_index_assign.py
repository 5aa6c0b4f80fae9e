# expect: error IndexError 5
a = [1, 2, 3]
b = 7
a[b - 10] = 5
a[b] = 5
