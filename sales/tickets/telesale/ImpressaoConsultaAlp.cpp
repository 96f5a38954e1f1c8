/*
 * Prints the voucher query as a text report through a TextJob: a heading for each page, one
 * condensed line per voucher and a closing block with sums. MontarImpressaoConsultaAlp ties an
 * Impressao to the job's new-page callback, opens the job, then runs itens and fechamento in that
 * order, because the closing prints sums that itens gathers. They share m_linha, the next free
 * line, which the heading sets back when a page starts. A failure aborts the job and is passed on
 * to the caller.
 */
#include "ImpressaoConsultaAlp.h"

#include "DataSet.h"
#include "Field.h"
#include "Formats.h"
#include "KyStrUtils.h"
#include "TextPrint.h"

#include <QScopeGuard>
#include <QStringList>

namespace impressaoConsultaAlp {

const TextJobStyle SNormal{};
const TextJobStyle SNegrito{.bold = true};
const TextJobStyle SCondensado20{.hasPitch = true, .cpi = 20};
const TextJobStyle SNegritoCondensado20{.bold = true, .hasPitch = true, .cpi = 20};
const TextJobStyle SNegritoCondensado17{.bold = true, .hasPitch = true, .cpi = 17};
const QString SFormatoValor = QStringLiteral("#,##0.00");

// The columns of a voucher line, in order: heading, width, right-aligned.
struct Coluna {
    const char* titulo;
    int largura;
    bool direita;
};
// Matched by position with SCampos, so a column is added or moved in both. The widths add up to
// 138 and the 11 gaps of two blanks to 22, which makes 160 characters: 8 inches at 20 cpi, as wide
// as 80 characters at 10 cpi.
const Coluna SColunas[] = {
    {"INF", 3, false},       {"NÚMERO", 10, false},    {"EMITENTE", 22, false}, {"DESTINO", 22, false},
    {"EMISSÃO.", 10, false}, {"DESPESA", 10, true},    {"DINHEIRO", 10, true},  {"PASSAGEM", 10, true},
    {"TOTAL", 10, true},     {"CONTRA P.", 10, false}, {"SITUAÇÃO", 13, false}, {"BILHETES", 8, false},
};
const char* const SCampos[] = {"Informatizada",
                               "Numero",
                               "AgenciaEmitente_Nome",
                               "AgenciaDestino_Nome",
                               "DataOperacao",
                               "ValorDespesa",
                               "ValorDinheiro",
                               "TotalPassagemVendido",
                               "Total",
                               "DataOperacaoContraPartida",
                               "Situacao",
                               "BilheteEmitido"};
constexpr int SColunasValores = 5; // the columns before the first value

QString celula(const QString& Texto, const Coluna& c)
{
    return c.direita ? PadLeft(Texto, c.largura) : PadRight(Texto, c.largura);
}

// Textos may hold at most as many entries as SColunas, whose widths it takes by index.
QString linhaColunas(const QStringList& Textos)
{
    QStringList partes;
    for (int i = 0; i < Textos.size(); ++i)
        partes << celula(Textos[i], SColunas[i]);
    return partes.join(QStringLiteral("  "));
}

QString valor(Currency v)
{
    return FormatCurr(SFormatoValor, v);
}

class Impressao {
public:
    Impressao(TextJob& Job, const TImpressaoConsultaAlp& Dados) : m_job(Job), m_dados(Dados) {}

    // Leaves m_linha on the first line for items: 9 with the period line, 8 without it.
    void cabecalho(int Pagina)
    {
        m_linha = 1;
        tracos(QLatin1Char('='));
        m_job.print(m_linha++, 1,
                    PadRight(QStringLiteral("RELATÓRIO DE ALP"), 50)
                        + PadLeft(m_dados.Agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), 30),
                    SNegrito);
        // m_linha stays put here: the page number goes on the same line from column 69, in another
        // pitch.
        m_job.print(m_linha, 1, PadRight(QStringLiteral("Relatório de emissão de ALP"), 68), SNormal);
        m_job.print(m_linha++, 69, QStringLiteral(" Pág.: ") + QString::number(Pagina), SCondensado20);
        tracos(QLatin1Char('='));
        // With only one of the dates given, the whole line is left out, the type included.
        if (!m_dados.EmissaoInicial.isZero() && !m_dados.EmissaoFinal.isZero()) {
            m_job.print(
                m_linha++, 1,
                QStringLiteral("Período: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), m_dados.EmissaoInicial)
                    + QStringLiteral(" até ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), m_dados.EmissaoFinal)
                    + QStringLiteral("  Tipo: ") + m_dados.Tipo,
                SNormal);
        }
        tracos(QLatin1Char('='));
        QStringList titulos;
        for (const Coluna& c : SColunas)
            titulos << QString::fromUtf8(c.titulo);
        m_job.print(m_linha++, 1, linhaColunas(titulos), SCondensado20);
        tracos(QLatin1Char('-'));
    }

    void itens(DataSet& r)
    {
        DisabledControls quieto(r, DisabledControls::RestoreCursor);
        for (r.First(); !r.Eof(); r.Next()) {
            // Tested before printing, so a new page starts only when a row is still to come.
            // newPage must lead to cabecalho, or m_linha would stay past the limit.
            if (m_linha > UltimaLinhaItemConsultaAlp)
                m_job.newPage();
            QStringList textos;
            for (const char* campo : SCampos)
                textos << r.FieldByName(campo).DisplayText();
            m_job.print(m_linha++, 1, linhaColunas(textos), SCondensado20);
            m_despesa += dinheiro(r, "ValorDespesa");
            m_dinheiro += dinheiro(r, "ValorDinheiro");
            m_passagem += dinheiro(r, "TotalPassagemVendido");
        }
    }

    // The closing block stays whole on one page: on a new one when it would run past the last line.
    void fechamento()
    {
        // Rule, sums and rule make 3 lines; headings, values and rule make 3 more. Keep the count
        // in step with the prints below.
        const int linhas = m_dados.MostrarTotalizacao ? 6 : 3;
        if (m_linha + linhas - 1 > LinhasPaginaConsultaAlp)
            m_job.newPage();
        tracos(QLatin1Char('='));
        QString soma;
        // Skips each leading column with its gap, 5 + 12 + 24 + 24 + 12 = 77 blanks, so the first
        // sum stands under DESPESA.
        for (int i = 0; i < SColunasValores; ++i)
            soma += QString(SColunas[i].largura + 2, QLatin1Char(' '));
        soma += QStringList({PadLeft(valor(m_despesa), 10), PadLeft(valor(m_dinheiro), 10),
                             PadLeft(valor(m_passagem), 10), PadLeft(valor(m_despesa + m_dinheiro + m_passagem), 10)})
                    .join(QStringLiteral("  "));
        m_job.print(m_linha++, 1, soma, SNegritoCondensado20);
        tracos(QLatin1Char('='));
        if (!m_dados.MostrarTotalizacao)
            return;
        const TColunaTotalAlp& p = m_dados.Totais.Passagem;
        m_job.print(m_linha++, 1,
                    PadLeft(QStringLiteral("Passagem emitida"), 17) + PadLeft(QStringLiteral("Passagem pendente"), 18)
                        + PadLeft(QStringLiteral("Total geral em passagem"), 24),
                    SNegritoCondensado17);
        // The widths 17, 18 and 24 repeat those of the headings, which keeps the figures
        // right-aligned under them.
        m_job.print(m_linha++, 1,
                    PadLeft(valor(p.Emitida), 17) + PadLeft(valor(p.Pendente), 18) + PadLeft(valor(p.Total()), 24),
                    SNegritoCondensado17);
        tracos(QLatin1Char('='));
    }

private:
    static Currency dinheiro(const DataSet& r, const char* campo)
    {
        const Field& f = r.FieldByName(campo);
        return f.IsNull() ? Currency() : f.AsCurrency();
    }
    void tracos(QChar c) { m_job.print(m_linha++, 1, ReplicateChar(c, 80), SNormal); }

    TextJob& m_job;
    const TImpressaoConsultaAlp& m_dados;
    int m_linha = 1;
    Currency m_despesa, m_dinheiro, m_passagem;
};

} // namespace impressaoConsultaAlp

void MontarImpressaoConsultaAlp(TextJob& Job, DataSet& Resultado, const TImpressaoConsultaAlp& Dados)
{
    using namespace impressaoConsultaAlp;
    // Declared before the guard, so it is destroyed only after the callback that refers to it has
    // been cleared.
    Impressao impressao(Job, Dados);
    TextJobSettings ajustes;
    ajustes.lines = LinhasPaginaConsultaAlp;
    ajustes.columns = 80;
    ajustes.formColumns = 80;
    ajustes.title = QStringLiteral("Relatório de emissão de ALP");
    // Set before open, so that a page begun there already gets its heading.
    Job.onNewPage = [&impressao](int pagina) { impressao.cabecalho(pagina); };
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    try {
        Job.open(ajustes);
        impressao.itens(Resultado);
        impressao.fechamento();
        Job.finish();
    } catch (...) {
        Job.abort();
        throw;
    }
}
