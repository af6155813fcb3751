<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>免费注册 - Zandrel</title><link rel="stylesheet" href="/site.css"></head>
<body>
<header><a href="/">Zandrel</a></header>
<main>
  <h1>免费注册</h1>
  <form action="/member/register.php" method="get">
    <p><label for="u">用户名</label><input id="u" name="u"></p>
    <p><label for="m">邮箱</label><input id="m" type="email" name="m"></p>
    <p><button type="submit">注册</button></p>
  </form>
</main>
</body>
</html>
