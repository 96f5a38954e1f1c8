/*
 * Turns a dataset of sales rows into text on the numbered lines of a TextJob. The routines share
 * one line counter, passed by reference: each printed line moves it on and the page header sets it
 * back to 1. The job has to be opened with its page geometry first, because the statement derives
 * its page-break limit from the job's settings. Rows then pass one by one through a break check
 * and ImprimirLinha, which converts the style set into the job's own style. Finishing the job is
 * left to the caller.
 */
#include "ImpressaoDemoVenda.h"

#include "DataSet.h"
#include "TextPrint.h"

namespace {

TextJobStyle estilo(TEstilosImpressao Fonte)
{
    TextJobStyle s;
    s.bold = Fonte.contains(negrito);
    s.italic = Fonte.contains(italico);
    s.expanded = Fonte.contains(expandido);
    // The list runs in ascending pitch and does not stop at a match, so a set with both comp12 and
    // comp17 ends at 17 cpi. With none of them the loop touches neither pitch field.
    for (auto [e, cpi] : {std::pair{comp12, 12}, std::pair{comp15, 15}, std::pair{comp17, 17}, std::pair{comp20, 20}})
        if (Fonte.contains(e)) {
            s.hasPitch = true;
            s.cpi = cpi;
        }
    return s;
}

QString data(TDateTime d)
{
    // A zero date gives empty text, so a period without dates still prints its label and dash.
    return d.isZero() ? QString() : d.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void AbrirImpressaoDemoVenda(TextJob& RD, const QString& Titulo)
{
    TextJobSettings s;
    s.lines = 66;
    s.linesPerInch = 6;
    s.formColumns = 80;
    s.columns = 80;
    s.defaultCpi = 10;
    s.title = Titulo;
    RD.open(s);
}

void ImprimirLinha(TextJob& RD, const QString& Texto, TEstilosImpressao Fonte, int& Linha)
{
    RD.print(Linha, 1, Texto, estilo(Fonte));
    ++Linha;
}

void ImprimirSeparador(TextJob& RD, int& Linha)
{
    ImprimirLinha(RD, QString(80, QLatin1Char('-')), {normal}, Linha);
}

void ImprimirCabecalho(TextJob& RD, const QString& Titulo, const TCabecalhoDemoVenda& Dados, int& Linha)
{
    Linha = 1;
    const QString quando = RD.clock().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // 50 + 30 fill the 80 columns exactly; the cut keeps a long title from pushing the date and
    // time past the right edge.
    ImprimirLinha(RD, Titulo.left(50).leftJustified(50) + quando.rightJustified(30), {negrito, normal}, Linha);
    ImprimirSeparador(RD, Linha);
    ImprimirLinha(RD, QStringLiteral("Empresa: ") + Dados.Empresa_Codigo + QStringLiteral(" - ") + Dados.Empresa_Nome,
                  {normal}, Linha);
    if (!Dados.Agencia_Codigo.isEmpty())
        ImprimirLinha(RD,
                      QStringLiteral("Agência: ") + Dados.Agencia_Codigo + QStringLiteral(" - ") + Dados.Agencia_Nome,
                      {normal}, Linha);
    else if (!Dados.UF_Sigla.isEmpty())
        ImprimirLinha(RD, QStringLiteral("UF.....: ") + Dados.UF_Nome, {normal}, Linha);
    ImprimirLinha(RD,
                  QStringLiteral("Período: ") + data(Dados.DataInicial) + QStringLiteral(" - ") + data(Dados.DataFinal),
                  {normal}, Linha);
    ImprimirSeparador(RD, Linha);
}

void ImprimirDemonstrativoVenda(TextJob& RD, const QString& Titulo, const TCabecalhoDemoVenda& Dados, DataSet& Demo,
                                bool MostrarValores)
{
    struct Coluna {
        const char* Campo;
        const char* Titulo;
        int Largura;
    };
    // With the separating blanks a row takes 30 + 4 × 15 + 4 × 11 = 134 characters with values, or
    // 30 + 4 × 21 = 114 without. At 17 cpi the 8 inches of the form hold 136, so a wider column
    // must be paid for elsewhere.
    const std::vector<Coluna> colunas =
        MostrarValores ? std::vector<Coluna>{{"MunValor", "Municipal", 14}, {"MunQtd", "Quant.", 10},
                                             {"EstValor", "Estadual", 14},  {"EstQtd", "Quant.", 10},
                                             {"FedValor", "Federal", 14},   {"FedQtd", "Quant.", 10},
                                             {"TotValor", "Total", 14},     {"TotQtd", "Quant.", 10}}
                       : std::vector<Coluna>{{"MunQtd", "Municipal quant.", 20},
                                             {"EstQtd", "Estadual quant.", 20},
                                             {"FedQtd", "Federal quant.", 20},
                                             {"TotQtd", "Total quant.", 20}};
    const QString igual(80, QLatin1Char('='));
    // A 66-line page gives 62, the last line a row may take. The lines held back leave room for
    // the closing rule, which is printed without a break check.
    const int limite = RD.settings().lines - 4;
    int linha = 1;
    const auto cabecalho = [&] {
        ImprimirCabecalho(RD, Titulo, Dados, linha);
        QString t = QStringLiteral("Tipo").leftJustified(30);
        for (const Coluna& c : colunas)
            t += QLatin1Char(' ') + QString::fromUtf8(c.Titulo).rightJustified(c.Largura);
        ImprimirLinha(RD, t, {comp17}, linha);
        ImprimirSeparador(RD, linha);
    };
    // Runs before a line is printed, not after, so a page is started only when something will go
    // on it. The header call is also what brings linha back to the top.
    const auto quebrar = [&] {
        if (linha > limite) {
            RD.newPage();
            cabecalho();
        }
    };
    if (!Demo.IsEmpty()) {
        cabecalho();
        for (Demo.First(); !Demo.Eof(); Demo.Next()) {
            const QString tipo = Demo.FieldByName("Tipo").DisplayText();
            // The rule above the total takes a line of its own, hence a check here besides the one
            // every row goes through.
            if (tipo.compare(QStringLiteral("Total"), Qt::CaseInsensitive) == 0) {
                quebrar();
                ImprimirLinha(RD, igual, {normal}, linha);
            }
            quebrar();
            QString t = tipo.left(30).leftJustified(30);
            for (const Coluna& c : colunas)
                t += QLatin1Char(' ') + Demo.FieldByName(c.Campo).DisplayText().rightJustified(c.Largura);
            ImprimirLinha(RD, t, {comp17}, linha);
        }
    }
    ImprimirLinha(RD, igual, {normal}, linha);
}
