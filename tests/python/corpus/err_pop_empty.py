# expect: error IndexError 5
a = [1, 2]
a.pop()
a.pop()
a.pop()
