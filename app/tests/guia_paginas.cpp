// The user's guide (docs/*.md) and the README's first sale against the program, so that a page
// cannot drift from the screens: every main-menu path a page quotes ("Catálogo" › "Comercial" ›
// ...) is one the menu registers, every page of an area has one walk-through naming the test that
// drives it, and each text its walk-through quotes is one that test holds in a string literal,
// where it finds or asserts it on the screens.

#include "telas_apoio.h"

#include "uMenuPrincipal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using namespace kytelas;

QString Ler(const QString& Caminho)
{
    QFile f(Caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString SemAtalho(const char* Texto)
{
    return QString::fromUtf8(Texto).remove(QLatin1Char('&'));
}

// Every registered item's path from its top menu, as the menu shows it: "Catálogo › Comercial ›
// Feriados"; an item whose caption is read from the database shows that one.
QStringList CaminhosDoMenu()
{
    QHash<QString, QString> topos;
    for (const TMenuTopo& t : MenusTopo())
        topos.insert(QString::fromUtf8(t.nome), SemAtalho(t.caption));
    topos.insert(QStringLiteral("mniEncomendas"), QStringLiteral("Encomenda"));
    QStringList r;
    for (const auto* tabela : {&ItensMenuPrincipal(), &ItensMenuEncomendas()})
        for (const TItemMenuPrincipal& item : *tabela) {
            QStringList partes = SemAtalho(item.caminho).split(QStringLiteral(" › "));
            if (item.legenda)
                partes.last() = item.legenda();
            // A caption's trailing blank does not show.
            for (QString& parte : partes)
                parte = parte.trimmed();
            r << topos.value(QString::fromUtf8(item.topo)) + QStringLiteral(" › ") + partes.join(QStringLiteral(" › "));
        }
    return r;
}

// A page's text on one line per paragraph: a quote may wrap.
QString Juntar(const QString& Texto)
{
    QString r = Texto;
    r.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
    return r;
}

// The quoted chains joined by " › " ("A" › "B" › "C"), each as "A › B › C".
QStringList Cadeias(const QString& Texto)
{
    static const QRegularExpression cadeia(QStringLiteral("\"[^\"]+\"(?:\\s*›\\s*\"[^\"]+\")+"));
    static const QRegularExpression aspas(QStringLiteral("\"([^\"]+)\""));
    QStringList r;
    for (auto m = cadeia.globalMatch(Texto); m.hasNext();) {
        QStringList partes;
        for (auto q = aspas.globalMatch(m.next().captured(0)); q.hasNext();)
            partes << q.next().captured(1);
        r << partes.join(QStringLiteral(" › "));
    }
    return r;
}

// The string literals of a C++ source, as written (escapes left as they are).
QStringList Literais(const QString& Fonte)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList r;
    for (auto m = literal.globalMatch(Fonte); m.hasNext();)
        r << m.next().captured(1);
    return r;
}

// The system's boxes answer with these ("Ok" is the program's own box's button); the tests answer
// them by result, not by text.
const QStringList RespostasDasCaixas = {QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("Sim"),
                                        QStringLiteral("Não")};

struct TPagina {
    QString arquivo;
    QString texto;
};

QList<TPagina> Paginas()
{
    const QString raiz = KyTestDb::sourceDir();
    QList<TPagina> r{{QStringLiteral("README.md"), Ler(raiz + QStringLiteral("/README.md"))}};
    for (const QString& nome : QDir(raiz + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files))
        r << TPagina{QStringLiteral("docs/") + nome, Ler(raiz + QStringLiteral("/docs/") + nome)};
    return r;
}

// The sections ("## " headings) of a page that name the test driving them ("Driven by `...`").
struct TPasseio {
    QString titulo;
    QString texto;
    QStringList testes;
};

QList<TPasseio> Passeios(const QString& Pagina)
{
    static const QRegularExpression secao(QStringLiteral("^## "), QRegularExpression::MultilineOption);
    static const QRegularExpression dirigido(QStringLiteral("Driven by ((?:`[^`]+`(?:,? and |, )?)+)"));
    static const QRegularExpression arquivo(QStringLiteral("`([^`]+)`"));
    QList<TPasseio> r;
    for (const QString& s : Pagina.split(secao)) {
        const QString linha = Juntar(s);
        const auto m = dirigido.match(linha);
        if (!m.hasMatch())
            continue;
        TPasseio p{s.section(QLatin1Char('\n'), 0, 0).trimmed(), linha.left(m.capturedStart()), {}};
        for (auto a = arquivo.globalMatch(m.captured(1)); a.hasNext();)
            p.testes << a.next().captured(1);
        r << p;
    }
    return r;
}

} // namespace

TEST(GuiaDoUsuario, CadaCaminhoDeMenuCitadoEstaNoMenuECadaPasseioNoTesteQueODirige)
{
    ProgramaDemo programa;
    const QStringList menu = CaminhosDoMenu();
    QSet<QString> topos{QStringLiteral("Encomenda")};
    for (const TMenuTopo& t : MenusTopo())
        topos.insert(SemAtalho(t.caption));
    const auto registrado = [&menu](const QString& c) {
        for (const QString& m : menu)
            if (m == c || m.startsWith(c + QStringLiteral(" › ")))
                return true;
        return false;
    };

    const QList<TPagina> paginas = Paginas();
    ASSERT_GE(paginas.size(), 12) << "the README and the guide's pages";
    QStringList faltam;
    for (const TPagina& p : paginas) {
        ASSERT_FALSE(p.texto.isEmpty()) << p.arquivo.toStdString();
        // Chains that start at a top menu are menu paths; others name a screen's own menus.
        for (const QString& c : Cadeias(Juntar(p.texto)))
            if (topos.contains(c.section(QStringLiteral(" › "), 0, 0)) && !registrado(c))
                faltam << QStringLiteral("%1: o menu não tem \"%2\"").arg(p.arquivo, c);

        const QList<TPasseio> passeios = Passeios(p.texto);
        // The guide's index leads to the pages and walks through nothing itself.
        if (p.arquivo == QLatin1String("docs/README.md"))
            continue;
        if (passeios.size() != 1) {
            faltam << QStringLiteral("%1: %2 passeios dirigidos por testes, não 1").arg(p.arquivo).arg(passeios.size());
            continue;
        }
        const TPasseio& passeio = passeios.first();
        QStringList literais;
        for (const QString& t : passeio.testes) {
            const QString fonte = Ler(KyTestDb::sourceDir() + QLatin1Char('/') + t);
            if (fonte.isEmpty())
                faltam << QStringLiteral("%1: o teste %2 não existe").arg(p.arquivo, t);
            literais << Literais(fonte);
        }
        // A test that reads the page itself holds each step's quoted texts to what that step showed.
        const bool leAPagina = std::any_of(literais.begin(), literais.end(), [&p](const QString& l) {
            return l == p.arquivo || l.endsWith(QLatin1Char('/') + p.arquivo);
        });
        if (leAPagina)
            continue;
        QString semCadeias = passeio.texto;
        semCadeias.remove(QRegularExpression(QStringLiteral("\"[^\"]+\"(?:\\s*›\\s*\"[^\"]+\")+")));
        static const QRegularExpression aspas(QStringLiteral("\"([^\"]+)\""));
        for (auto m = aspas.globalMatch(semCadeias); m.hasNext();) {
            const QString citado = m.next().captured(1);
            if (RespostasDasCaixas.contains(citado))
                continue;
            const bool achado = std::any_of(literais.begin(), literais.end(),
                                            [&citado](const QString& l) { return l.contains(citado); });
            if (!achado)
                faltam << QStringLiteral("%1 (%2): \"%3\" não está em %4")
                              .arg(p.arquivo, passeio.titulo, citado, passeio.testes.join(QStringLiteral(", ")));
        }
    }
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}
