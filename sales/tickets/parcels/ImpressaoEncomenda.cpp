/*
 * Lays out the parcel list and the delivery receipts as text jobs, placing each piece of text by
 * line and column. Both prints run through one wrapper that opens the job, builds the pages and
 * finishes it, or aborts it on an error. The list flows over as many pages as it needs, with a
 * line counter shared by the page header and the rows. A receipt has a fixed layout that fits on
 * one page, and its data is read from the database in a separate step before the job is built.
 */
#include "ImpressaoEncomenda.h"

#include "DataSet.h"
#include "Field.h"
#include "Formats.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "TextPrint.h"

#include <QScopeGuard>

#include <map>

namespace impressaoEncomenda {

const TextJobStyle SNormal{};
const TextJobStyle SNegrito{.bold = true};
const TextJobStyle SNegritoExpandido{.bold = true, .expanded = true};
// The pitch of 12 characters per inch takes effect together with hasPitch, so the two are set as a
// pair.
const TextJobStyle SCondensado12{.hasPitch = true, .cpi = 12};

// Runs the job's building; an error leaves no page and goes on to the caller.
template <typename F> void montar(TextJob& Job, const TextJobSettings& Ajustes, F&& Corpo)
{
    // The list's page handler refers to an object local to the caller. Clearing it on every way
    // out keeps the job, which outlives that object, from calling it later.
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    try {
        Job.open(Ajustes);
        Corpo();
        Job.finish();
    } catch (...) {
        Job.abort();
        throw;
    }
}

// Header and rows share m_linha: the header resets it on each new page, and the rows take their
// line numbers from it. The object must outlive the building of the job, since the page handler
// points to it.
class Lista {
public:
    Lista(TextJob& Job, TOperacaoEncomenda Operacao) : m_job(Job), m_operacao(Operacao) {}

    // Runs as the job's page handler. It leaves the counter at 4, the first line below the
    // header's three, where the rows of a continuation page begin. Any operation other than Saida
    // gets the reception title.
    void cabecalho()
    {
        tracos(1, QLatin1Char('='));
        m_job.print(2, 1,
                    m_operacao == TOperacaoEncomenda::Saida
                        ? QStringLiteral("LISTA DE ENCOMENDAS EXPRESS À SEREM DESPACHADAS")
                        : QStringLiteral("LISTA DE ENCOMENDAS EXPRESS À SEREM RECEBIDAS"),
                    SNegritoExpandido);
        tracos(3, QLatin1Char('='));
        m_linha = 4;
    }

    void corpo(DataSet& d, const QDate& Hoje)
    {
        m_job.print(4, 72, QStringLiteral("Relatório gerado em: ") + Hoje.toString(QStringLiteral("d/MM/yyyy")),
                    SCondensado12);
        m_job.print(5, 49, QStringLiteral("ENCOMENDAS EXPRESS"), SNegritoExpandido, {}, TextAlign::Center);
        m_linha = 7;
        tracos(proxima(), QLatin1Char('-'));
        m_job.print(proxima(), 1,
                    QStringLiteral("Nº ENCOMENDA - ITINERÁRIO                                           -   DATA SAÍDA"
                                   "  -  HORA SAÍDA  "),
                    SNormal);
        tracos(proxima(), QLatin1Char('-'));
        int total = 0;
        // The loop moves the list's own cursor, so the screen's controls are held still and the
        // current row is restored at the end, also when printing raises.
        const DisabledControls quieto(d, DisabledControls::RestoreCursor);
        for (d.First(); !d.Eof(); d.Next()) {
            // Taken once per parcel, because each call advances the counter and the four columns
            // must share a line.
            const int l = proxima();
            m_job.print(l, 3, d.FieldByName(QStringLiteral("Encomenda")).DisplayText(), SNormal);
            m_job.print(l, 15, d.FieldByName(QStringLiteral("Itinerario")).DisplayText(), SNormal);
            m_job.print(l, 72, d.FieldByName(QStringLiteral("DataSaida")).DisplayText(), SNormal);
            m_job.print(l, 90, d.FieldByName(QStringLiteral("HoraSaida")).DisplayText(), SNormal);
            ++total;
        }
        tracos(proxima(), QLatin1Char('-'));
        m_job.print(proxima(), 1, QStringLiteral("Total: ") + QString::number(total), SNormal);
    }

private:
    // The next line, on a new page under the header when this one is full.
    int proxima()
    {
        if (m_linha > LinhasPaginaEncomenda)
            m_job.newPage();
        return m_linha++;
    }
    void tracos(int Linha, QChar c) { m_job.print(Linha, 1, ReplicateChar(c, ColunasListaEncomenda), SNormal); }

    TextJob& m_job;
    TOperacaoEncomenda m_operacao;
    int m_linha = 1;
};

// Every position is fixed and the last line used is 26, so a receipt needs no page break of its
// own. Starting a page between receipts is left to the caller.
void recibo(TextJob& Job, const TReciboEncomenda& r, const TDadosReciboEncomenda& d)
{
    const auto tracos = [&Job](int Linha) {
        Job.print(Linha, 1, ReplicateChar(QLatin1Char('='), ColunasReciboEncomenda), SNormal);
    };
    // Sender and addressee share this layout of three columns on one line: name at 1, document at
    // 45, telephone at 70.
    const auto pessoa = [&Job](int Linha, const QString& Rotulo, const QString& Nome, const QString& Docto,
                               const QString& Telefone) {
        Job.print(Linha, 1, Rotulo + Nome, SCondensado12);
        Job.print(Linha, 45, QStringLiteral("CNPJ / CPF: ") + Docto, SCondensado12);
        Job.print(Linha, 70, QStringLiteral("TELEFONE: ") + Telefone, SCondensado12);
    };
    tracos(1);
    Job.print(2, 1, QStringLiteral("ENTREGA DE ENCOMENDA Nº: ") + QString::number(r.Encomenda), SNegrito);
    Job.print(2, 65, d.NomeEmpresa, SCondensado12);
    tracos(3);
    Job.print(4, 1, QStringLiteral("AGÊNCIA REMETENTE: ") + r.AgenciaRemetente, SCondensado12);
    pessoa(5, QStringLiteral("REMETENTE........: "), r.Remetente, r.RemetenteDocto, r.RemetenteTelefone);
    Job.print(7, 1, QStringLiteral("AGÊNCIA DESTINO..: ") + r.AgenciaDestino, SCondensado12);
    pessoa(8, QStringLiteral("DESTINATÁRIO.....: "), r.Destinatario, r.DestinatarioDocto, r.DestinatarioTelefone);
    Job.print(10, 1, QStringLiteral("FRETE R$........: ") + r.Frete, SCondensado12);
    tracos(11);
    Job.print(12, 1, QStringLiteral("** COMPROVANTE DE ENTREGA ** ENCOMENDAS EXPRESS"), SNegritoExpandido);
    tracos(13);
    Job.print(18, 55, DataPorExtensoRecibo(d.Hoje), SCondensado12);
    // Forty characters from column 55 end at 94, inside the receipt's 96 columns.
    const QString assinatura = ReplicateChar(QLatin1Char('_'), 40);
    Job.print(24, 1, assinatura, SNormal);
    Job.print(24, 55, assinatura, SNormal);
    Job.print(25, 1, QString(13, QLatin1Char(' ')) + d.Usuario_Nome, SCondensado12);
    Job.print(25, 55, QString(11, QLatin1Char(' ')) + r.Destinatario, SCondensado12);
    Job.print(26, 1, QStringLiteral("              Agente Emitente"), SCondensado12);
    Job.print(26, 55, QStringLiteral("            CNPJ / CPF: ") + r.DestinatarioDocto, SCondensado12);
}

} // namespace impressaoEncomenda

void MontarListaEncomendas(TextJob& Job, DataSet& Lista, TOperacaoEncomenda Operacao, const QDate& Hoje)
{
    using namespace impressaoEncomenda;
    // The qualified name is needed because the parameter Lista hides the class of the same name.
    impressaoEncomenda::Lista impressao(Job, Operacao);
    TextJobSettings ajustes;
    // The same constant is the limit the row counter tests; if the two differed, pages would break
    // in the wrong place.
    ajustes.lines = LinhasPaginaEncomenda;
    ajustes.linesPerInch = 6;
    // The parcel prints reach their text printer with the accented letters transliterated.
    ajustes.printerAccents = false;
    ajustes.formColumns = ColunasListaEncomenda;
    ajustes.columns = ColunasListaEncomenda;
    ajustes.title = QStringLiteral("Relatório de Encomendas express");
    // Must be set before the job is opened, so that the handler is in place for its pages. It
    // captures the local object by reference, and montar removes it before this function returns.
    Job.onNewPage = [&impressao](int) { impressao.cabecalho(); };
    montar(Job, ajustes, [&] { impressao.corpo(Lista, Hoje); });
}

QList<TReciboEncomenda> LerRecibosEncomenda(SqlConnection& Conexao, const QList<int>& Encomendas)
{
    QList<Variant> ids;
    for (int id : Encomendas)
        ids << Variant(id);
    SqlBinds binds;
    const QString marcas = KyBindList("Encomenda", ids, binds);
    // The raw literal ends at the open parenthesis after IN; the markers and the closing one are
    // appended. Legs are inner joins, so a parcel without any leg yields no row, while a missing
    // sender or section only leaves its texts without a value.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT e.Id, e.Pessoa_Nome_Destinatario, e.Pessoa_Docto_Destinatario, e.Pessoa_Telefone_Destinatario,
               e.ValorTarifa AS Frete,
               p.Nome AS Remetente, IF(UPPER(p.Tipo) = 'FISICA', pf.CPF, pj.CNPJ) AS RemetenteDocto,
               p.Telefone1 AS RemetenteTelefone,
               CONCAT(si.Codigo, ' - ', si.Nome) AS AgenciaRemetente,
               CONCAT(sf.Codigo, ' - ', sf.Nome) AS AgenciaDestino
          FROM Encomenda AS e
          JOIN EncomendaExpedicao AS xi
            ON xi.Id = (SELECT MIN(a.Id) FROM EncomendaExpedicao AS a WHERE a.Encomenda_Id = e.Id)
          JOIN EncomendaExpedicao AS xf
            ON xf.Id = (SELECT MAX(b.Id) FROM EncomendaExpedicao AS b WHERE b.Encomenda_Id = e.Id)
          LEFT JOIN Seccionamento AS si ON si.Id = xi.Seccionamento_Id_Inicial
          LEFT JOIN Seccionamento AS sf ON sf.Id = xf.Seccionamento_Id_Final
          LEFT JOIN Pessoa AS p ON p.Id = e.Pessoa_Id_Remetente
          LEFT JOIN PessoaFisica AS pf ON pf.Pessoa_Id = p.Id
          LEFT JOIN PessoaJuridica AS pj ON pj.Pessoa_Id = p.Id
         WHERE e.Id IN ()") + marcas + QStringLiteral(")"),
                         binds);
    // IN promises no order, so the rows are gathered by parcel id first. If the joins give a
    // parcel more than one row, emplace keeps the first.
    std::map<int, TReciboEncomenda> lidos;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto texto = [&q](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
        TReciboEncomenda r;
        r.Encomenda = q->FieldByName(QStringLiteral("Id")).AsInteger();
        r.Destinatario = texto("Pessoa_Nome_Destinatario");
        r.DestinatarioDocto = texto("Pessoa_Docto_Destinatario");
        r.DestinatarioTelefone = texto("Pessoa_Telefone_Destinatario");
        // A freight of zero is a courtesy; any other prints as money prints everywhere ("1.234,50").
        const Currency frete = q->FieldByName(QStringLiteral("Frete")).AsCurrency();
        // Courtesy is decided on the exact amount, before rounding to two decimals.
        r.Frete = frete == Currency() ? QStringLiteral("Cortesia") : FormatValue2(frete.rounded(2).toDouble());
        r.Remetente = texto("Remetente");
        r.RemetenteDocto = texto("RemetenteDocto");
        r.RemetenteTelefone = texto("RemetenteTelefone");
        r.AgenciaRemetente = texto("AgenciaRemetente");
        r.AgenciaDestino = texto("AgenciaDestino");
        lidos.emplace(r.Encomenda, r);
    }
    QList<TReciboEncomenda> recibos;
    // Walking the requested ids restores their order. An id that was not read is skipped, so the
    // result can be shorter than the request, and an id given twice gives two receipts.
    for (int id : Encomendas)
        if (auto it = lidos.find(id); it != lidos.end())
            recibos << it->second;
    return recibos;
}

void MontarRecibosEncomenda(TextJob& Job, const QList<TReciboEncomenda>& Recibos, const TDadosReciboEncomenda& Dados)
{
    using namespace impressaoEncomenda;
    TextJobSettings ajustes;
    ajustes.lines = LinhasPaginaEncomenda;
    ajustes.linesPerInch = 6;
    // The parcel prints reach their text printer with the accented letters transliterated.
    ajustes.printerAccents = false;
    ajustes.formColumns = ColunasReciboEncomenda;
    ajustes.columns = ColunasReciboEncomenda;
    ajustes.title = QStringLiteral("QBX");
    montar(Job, ajustes, [&] {
        for (int i = 0; i < Recibos.size(); ++i) {
            // The break comes before each receipt except the first, so no blank page follows the
            // last one.
            if (i > 0)
                Job.newPage();
            recibo(Job, Recibos[i], Dados);
        }
    });
}

// Data must be a valid date, since its parts index the name tables. Qt numbers Monday 1 to Sunday
// 7 and the names start at Sunday, so the remainder by 7 turns Sunday into 0 and keeps Monday at
// 1. December, month 12, reads index 11.
QString DataPorExtensoRecibo(const QDate& Data)
{
    const FormatSettings& f = formatSettings();
    return f.longDayNames[Data.dayOfWeek() % 7] + QStringLiteral(" , dia ") + Data.toString(QStringLiteral("dd"))
           + QStringLiteral(" de ") + f.longMonthNames[Data.month() - 1] + QStringLiteral(" de ")
           + QString::number(Data.year());
}
