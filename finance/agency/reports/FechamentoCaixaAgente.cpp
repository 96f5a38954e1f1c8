/*
 * Prints an agent's cash settlement for a period as a text job, section by section, closing with a
 * summary of the money by payment form. ImprimirFechamentoCaixaAgente runs one Fechamento, which
 * reads the tickets once into m_passagens; its sections then print through m_pag and leave their
 * sums in shared members. Resumo runs no query of its own and reads those sums, so it has to come
 * after the sections that fill them. NomesDoBanco supplies the lookups that turn codes into the
 * names shown on the lines.
 */
#include "FechamentoCaixaAgente.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextoAgencia.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

using namespace textoAgencia;

namespace fechamentoCaixa {

constexpr int kUltimaLinha = 62;
// The voucher's expense, as wide as its other amounts.
constexpr int kDespesa = 11;
// The detail's fare and total hold 999.999,99: their room comes from the line's description, on
// a line that fills the form.
constexpr int kLinha = 21;
constexpr int kTarifa = 10;
constexpr int kTotal = 10;
const QString kSeparador(80, QLatin1Char('-'));

// One ticket row of LerPassagens. The texts are kept as the database gives them, padding included,
// so code that prints or converts a field that may be padded trims it there.
struct Passagem {
    QString TipoBilh, TipLin, Class, SitBilh, Bilhete, Serie, Modelo, Poltrona, CodLin, CodOrig, CodDes, Codigo,
        TipVenda;
    Currency Tarifa, Seguro, Pedagio, Balsa, TaxaEmb, ExcBag, Acrescimo;
    TDateTime Hora, Venda;
    // Toll, ferry and surcharge share the single "Outros" column. ExcBag is not part of it and has
    // to be added separately where a sum needs it.
    Currency Outros() const { return Pedagio + Balsa + Acrescimo; }
};

// Running count and amounts of a group of tickets. Empresas keeps one for the company and one for
// each kind of ticket, all fed through Somar so that they break the amounts down alike.
struct Somas {
    int Quantidade = 0;
    Currency Tarifa, Seguro, TaxaEmb, ExcBag, Outros;
    void Somar(const Passagem& p)
    {
        ++Quantidade;
        Tarifa += p.Tarifa;
        Seguro += p.Seguro;
        TaxaEmb += p.TaxaEmb;
        ExcBag += p.ExcBag;
        Outros += p.Outros();
    }
};

// Cancellation is tested before the type, so a cancelled "11" reads "CANCELADO" and not "IDOSO". A
// code that is missing from the table, such as "01", falls back to "NORMAL".
QString DescricaoTipo(const Passagem& p)
{
    if (p.SitBilh == QLatin1String("C"))
        return QStringLiteral("CANCELADO");
    static const QHash<QString, QString> tipos = {
        {QStringLiteral("02"), QStringLiteral("REQUISIÇÃO")},  {QStringLiteral("03"), QStringLiteral("ALP")},
        {QStringLiteral("05"), QStringLiteral("PASSE LIVRE")}, {QStringLiteral("06"), QStringLiteral("PASSE DEF.")},
        {QStringLiteral("07"), QStringLiteral("CONFIRMAÇÃO")}, {QStringLiteral("08"), QStringLiteral("CRIANÇA")},
        {QStringLiteral("09"), QStringLiteral("PASSE AUD.")},  {QStringLiteral("11"), QStringLiteral("IDOSO")},
        {QStringLiteral("12"), QStringLiteral("TELEVENDA")},   {QStringLiteral("13"), QStringLiteral("EXC.BAGAGEM")},
        {QStringLiteral("14"), QStringLiteral("CLI-DESCTO")},  {QStringLiteral("15"), QStringLiteral("INTERNET")},
        {QStringLiteral("16"), QStringLiteral("MILITAR")},     {QStringLiteral("17"), QStringLiteral("CORTESIA")},
        {QStringLiteral("18"), QStringLiteral("ESTUDANTE")}};
    return tipos.value(p.TipoBilh, QStringLiteral("NORMAL"));
}

// Joins the kind of line and the class into the ten columns of "Tipo": TipLin "2" with Class "02"
// gives "EST-Exclus", exactly ten characters. Codes not tested for fall into the last choice of
// each half, "FED" and "SI-Parc".
QString TipoLinhaClasse(const Passagem& p)
{
    const QString linha = p.TipLin == QLatin1String("1")   ? QStringLiteral("MUN")
                          : p.TipLin == QLatin1String("2") ? QStringLiteral("EST")
                                                           : QStringLiteral("FED");
    const QString classe = p.Class == QLatin1String("01")   ? QStringLiteral("SI")
                           : p.Class == QLatin1String("02") ? QStringLiteral("Exclus")
                                                            : QStringLiteral("SI-Parc");
    return Esq(linha + QLatin1Char('-') + classe, 10);
}

// The detail's titles; Remarcacao blanks those the rebookings leave empty and names the value.
QString TitulosDetalhe(bool Remarcacao)
{
    // A blanked title still goes through Dir or Esq below and keeps its width, so the titles that
    // remain stand over the same columns in both listings.
    const auto t = [&](const char* titulo) { return Remarcacao ? QString() : QString::fromUtf8(titulo); };
    return QStringList{Esq(QStringLiteral("Bilhete"), 10),
                       Esq(QStringLiteral("Série"), 5),
                       Esq(QStringLiteral("Pt"), 2),
                       Esq(QStringLiteral("Linha"), kLinha),
                       Esq(QStringLiteral("Origem"), 12),
                       Esq(QStringLiteral("Destino"), 12),
                       Dir(Remarcacao ? QStringLiteral("Valor") : QStringLiteral("Tarifa"), kTarifa),
                       Dir(t("Seguro"), 8),
                       Dir(t("TaxaEmb."), 8),
                       Dir(t("Outros"), 8),
                       Dir(t("Total"), kTotal),
                       Esq(QStringLiteral("Tipo"), 10),
                       Esq(t("Obs"), 12),
                       Esq(QStringLiteral("Data"), 10),
                       Esq(QStringLiteral("Hora"), 8)}
        .join(QLatin1Char(' '));
}

// One run of the report. The object gathers sums as its sections print and nothing resets them, so
// a second Executar on the same object would add to the first one's figures.
class Fechamento {
public:
    // The page callback captures this: a copy of the object would hold a callback that still
    // writes the original's header. The four arguments are kept by reference and must outlive the
    // object.
    Fechamento(SqlConnection& c, const TFechamentoCaixaAgente& p, const TNomesAgencia& n, TextJob& job)
        : m_c(c), m_p(p), m_nomes(n), m_job(job), m_pag(job, kUltimaLinha, [this] { Cabecalho(); })
    {
    }

    void Executar()
    {
        LerPassagens();
        // Tested before AbrirTrabalho, so a period without tickets ends in an error with no job
        // opened.
        if (m_passagens.empty())
            RaiseError(QStringLiteral("Nenhum registro encontrado."));
        AbrirTrabalho(m_job, QStringLiteral("ACERTO DO MOVIMENTO DE CAIXA"));
        m_pag.Iniciar();
        if (m_p.Detalhado)
            Detalhe();
        // Detalhe is optional and leaves no sum behind, so the summary is the same with or without
        // it. The five calls from Empresas to Descontos run in either case because Resumo needs
        // what each of them gathers.
        Empresas();
        Vouchers();
        Remarcacoes();
        TotaisEncomendas();
        Descontos();
        Resumo();
        m_job.finish();
    }

private:
    // The four parameters common to the queries of this class. datePart removes the time of day,
    // so a period picked at 14:30 still starts with its whole first day.
    SqlBinds Binds() const
    {
        return {{"Agencia", m_p.Agencia},
                {"Operador", m_p.Operador},
                {"De", m_p.DataInicial.datePart()},
                {"Ate", m_p.DataFinal.datePart()}};
    }

    // Called back by m_pag for the page header, which is why it writes with m_pag.Cabecalho where
    // the sections use m_pag.Linha. The time printed is the Emissao of the parameters and not the
    // clock, so a long report bears the same one on each page.
    void Cabecalho()
    {
        m_pag.Cabecalho(kSeparador, Normal());
        m_pag.Cabecalho(Esq(m_p.NomeEmpresaSistema, 60) + QLatin1Char(' ')
                            + m_p.Emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                        Negrito());
        m_pag.Cabecalho(Esq(QStringLiteral("ACERTO DO MOVIMENTO DE CAIXA"), 60) + QStringLiteral(" Página: ")
                            + QString::number(m_pag.Pagina()),
                        Normal());
        m_pag.Cabecalho(kSeparador, Normal());
        m_pag.Cabecalho(QStringLiteral("Agência........: ") + m_p.Agencia + QStringLiteral(" - ") + m_p.AgenciaNome,
                        Normal());
        m_pag.Cabecalho(QStringLiteral("Agente/cobrador: ") + m_p.Operador + QStringLiteral(" - ") + m_p.OperadorNome,
                        Normal());
        m_pag.Cabecalho(QStringLiteral("Data da venda inicial: ") + Data(m_p.DataInicial)
                            + QStringLiteral(" Data venda final: ") + Data(m_p.DataFinal),
                        Normal());
        m_pag.Cabecalho(kSeparador, Normal());
    }

    // Loads the tickets that Detalhe and Empresas both walk through. Ordering by Codigo first is
    // essential: Empresas opens a new block whenever the company changes, so unordered rows would
    // print one company several times. The left join keeps tickets without a PassagemTemp row,
    // whose surcharge is then 0.
    void LerPassagens()
    {
        auto q = KyOpenQuery(
            m_c,
            QStringLiteral(
                "SELECT Passagem.TipoBilh, Passagem.TipLin, Passagem.Class, Passagem.SitBilh, Passagem.Bilhete,"
                " Passagem.Serie, Passagem.Modelo, Passagem.Poltrona, Passagem.CodLin, Passagem.CodOrig,"
                " Passagem.CodDes, Passagem.Codigo, Passagem.TipVenda, Passagem.Tarifa, Passagem.Seguro,"
                " Passagem.Pedagio, Passagem.Balsa, Passagem.TaxaEmb, Passagem.ExcBag,"
                " COALESCE(PassagemTemp.ValorAcrescimo, 0), Passagem.Hora, Passagem.Venda"
                " FROM RoDaz.MVDQA50 Passagem LEFT JOIN PassagemTemp ON PassagemTemp.A50Codigo = Passagem.Codigo"
                " AND PassagemTemp.A50cModelo = Passagem.Modelo AND PassagemTemp.A50cSerie = Passagem.Serie"
                " AND PassagemTemp.A50cBilhete = Passagem.Bilhete"
                " WHERE Passagem.CodAgExt = :Agencia AND Passagem.Venda BETWEEN :De AND :Ate"
                " AND Passagem.Operador = :Operador AND TRIM(Passagem.Modelo) <> 'CORTESIA'"
                " AND TRIM(Passagem.Modelo) <> 'RESERVA' AND TRIM(Passagem.Serie) <> '99999'"
                " ORDER BY Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete"),
            Binds());
        for (q->First(); !q->Eof(); q->Next()) {
            Passagem p;
            // The targets stand in the order of the SELECT and i runs on through the three groups:
            // texts are fields 0 to 12, amounts 13 to 19, Hora 20 and Venda 21. A column added to
            // the query has to be added at the same place here.
            QString* textos[] = {&p.TipoBilh, &p.TipLin, &p.Class,   &p.SitBilh, &p.Bilhete, &p.Serie,   &p.Modelo,
                                 &p.Poltrona, &p.CodLin, &p.CodOrig, &p.CodDes,  &p.Codigo,  &p.TipVenda};
            int i = 0;
            for (QString* t : textos)
                *t = q->FieldAt(i++).AsString();
            for (Currency* v : {&p.Tarifa, &p.Seguro, &p.Pedagio, &p.Balsa, &p.TaxaEmb, &p.ExcBag, &p.Acrescimo})
                *v = q->FieldAt(i++).AsCurrency();
            p.Hora = q->FieldAt(i++).AsDateTime();
            p.Venda = q->FieldAt(i++).AsDateTime();
            m_passagens.push_back(std::move(p));
        }
    }

    // A lookup may be left unset in TNomesAgencia; calling an empty std::function would throw, so
    // the name is then simply blank.
    QString Nome(const std::function<QString(const QString&)>& f, const QString& codigo) const
    {
        return f ? f(codigo).trimmed() : QString();
    }

    // The fields every detail line starts with: number, series, seat, line, origin and destination.
    QString Identificacao(const QString& Bilhete, const QString& Serie, const QString& Poltrona, const QString& Linha,
                          const QString& Origem, const QString& Destino) const
    {
        // Comes to 67 columns: 10 + 5 + 2 + 21 + 12 + 12 and five spaces. Detalhe and Remarcacoes
        // both start their lines with it, and the widths must stay equal to the first six in
        // TitulosDetalhe.
        return QStringList{Dir(Bilhete, 10),
                           Dir(Serie.trimmed(), 5),
                           Centro(Poltrona.trimmed(), 2),
                           Esq(Nome(m_nomes.Linha, Linha), kLinha),
                           Esq(Nome(m_nomes.Seccionamento, Origem), 12),
                           Esq(Nome(m_nomes.Seccionamento, Destino), 12)}
            .join(QLatin1Char(' '));
    }

    // One section of the listing: its title centred between blank lines, then its lines.
    void Secao(const QString& Titulo, const QStringList& Linhas, const TextJobStyle& Estilo)
    {
        // The 4 covers the title, the blank line after it and the first two lines, which belong
        // with this one so that a title does not end a page alone.
        m_pag.Linha(QString(), Normal(), 4);
        m_pag.Linha(Centro(Titulo, 80), Normal());
        m_pag.Linha(QString(), Normal());
        for (const QString& l : Linhas)
            m_pag.Linha(l, Estilo);
    }

    // Lists the tickets in four groups and then the agent's parcels. Cancelled tickets and
    // tele-sales are listed too, although Empresas keeps both out of the company amounts, so the
    // lines here are not meant to add up to that table.
    void Detalhe()
    {
        // The lines are formatted in one pass and held back, since the rows come ordered by
        // company and the four groups are printed one after the other. Within a group the order of
        // the query remains.
        QStringList listas[4]; // normal here, normal elsewhere, requisition here, requisition elsewhere
        for (const Passagem& p : m_passagens) {
            const Currency total = p.Tarifa + p.Seguro + p.TaxaEmb + p.Outros();
            const QString linha =
                QStringList{Identificacao(p.Bilhete, p.Serie, p.Poltrona, p.CodLin, p.CodOrig, p.CodDes),
                            Dinheiro(p.Tarifa, kTarifa),
                            Dinheiro(p.Seguro, 8),
                            Dinheiro(p.TaxaEmb, 8),
                            Dinheiro(p.Outros(), 8),
                            Dinheiro(total, kTotal),
                            TipoLinhaClasse(p),
                            Esq(DescricaoTipo(p), 12),
                            Dir(Data(p.Venda), 10),
                            Dir(Hora(p.Hora), 8)}
                    .join(QLatin1Char(' '));
            // Requisition adds 2 and another origin adds 1: a "02" ticket leaving from elsewhere
            // gets 3, a "01" ticket from this agency 0. The titles array below follows the same
            // numbering.
            const int lista = (p.TipoBilh == QLatin1String("02") ? 2 : 0) + (p.CodOrig == m_p.Agencia ? 0 : 1);
            listas[lista] << linha;
        }
        const bool algum =
            std::any_of(std::begin(listas), std::end(listas), [](const QStringList& l) { return !l.isEmpty(); });
        if (algum) {
            m_pag.Linha(TitulosDetalhe(false), Condensado(20));
            m_pag.Linha(kSeparador, Normal());
            const char* titulos[] = {"NORMAL - PARTIDAS DESTA AGÊNCIA", "NORMAL - PARTIDAS DE OUTRAS AGÊNCIAS",
                                     "REQUISIÇÃO - PARTIDAS DESTA AGÊNCIA", "REQUISIÇÃO - PARTIDAS DE OUTRAS AGÊNCIAS"};
            for (int i = 0; i < 4; ++i)
                if (!listas[i].isEmpty())
                    Secao(QString::fromUtf8(titulos[i]), listas[i], Condensado(20));
        }

        QStringList encomendas;
        // The left join on Final keeps a parcel whose dispatch has no final section; with an inner
        // join it would vanish from the list.
        auto q = KyOpenQuery(
            m_c,
            QStringLiteral(
                "SELECT Encomenda.Id, Inicial.Codigo, Inicial.Nome, Final.Codigo, Final.Nome, Encomenda.ValorTarifa"
                " FROM Encomenda JOIN EncomendaExpedicao Expedicao ON Expedicao.Encomenda_Id = Encomenda.Id"
                " JOIN Seccionamento Inicial ON Inicial.Id = Expedicao.Seccionamento_Id_Inicial"
                " LEFT JOIN Seccionamento Final ON Final.Id = Expedicao.Seccionamento_Id_Final"
                " JOIN PessoaFuncionario Agente ON Agente.Pessoa_Id = Encomenda.Pessoa_Id_AgenteEmitente"
                " WHERE Encomenda.Confirmada = 1 AND Inicial.Codigo = :Agencia AND Agente.CodigoZVD = :Operador"
                " AND Encomenda.DataRegistro BETWEEN :De AND :Ate ORDER BY Encomenda.Id"),
            Binds());
        const QString dois(2, QLatin1Char(' '));
        for (q->First(); !q->Eof(); q->Next())
            encomendas << Dir(q->FieldAt(0).AsString(), 8) + dois
                              + Esq(q->FieldAt(1).AsString() + QStringLiteral(" - ") + q->FieldAt(2).AsString(), 40)
                              + dois
                              + Esq(q->FieldAt(3).AsString() + QStringLiteral(" - ") + q->FieldAt(4).AsString(), 40)
                              + dois + Dinheiro(q->FieldAt(5).AsCurrency(), 14);
        if (!encomendas.isEmpty()) {
            // Prepended in reverse: the rule goes in first and the titles then land above it. Both
            // are part of the list handed to Secao, so they print in the same style as the
            // parcels.
            encomendas.prepend(QString(136, QLatin1Char('-')));
            encomendas.prepend(Dir(QStringLiteral("Número"), 8) + dois + Esq(QStringLiteral("Origem"), 40) + dois
                               + Esq(QStringLiteral("Destino"), 40) + dois + Dir(QStringLiteral("Valor"), 14));
            m_pag.Linha(kSeparador, Normal());
            Secao(QStringLiteral("ENCOMENDAS EXPRESS"), encomendas, Condensado(17));
        }
        // The break is made only if something was listed; otherwise the company table would leave
        // a page with nothing but its header before it.
        if (algum || !encomendas.isEmpty())
            m_pag.NovaPagina();
    }

    // Four amounts of 12 with three spaces, 51 columns, used by the company line and the lines of
    // its types so that they stay aligned.
    QString Valores(Currency Tarifa, Currency Seguro, Currency TaxaEmb, Currency Outros) const
    {
        return QStringList{Dinheiro(Tarifa, 12), Dinheiro(Seguro, 12), Dinheiro(TaxaEmb, 12), Dinheiro(Outros, 12)}
            .join(QLatin1Char(' '));
    }

    // Prints a block for each company and, in the same pass, gathers tele-sales, payment forms and
    // returned fares for Resumo. It relies on m_passagens being ordered by Codigo.
    void Empresas()
    {
        const TextJobStyle c12 = Condensado(12);
        m_pag.Linha(QStringList{Esq(QStringLiteral("EMPRESA"), 17), Esq(QStringLiteral("BILHETES"), 13),
                                Esq(QStringLiteral("VALORES TOTAIS"), 14)}
                        .join(QLatin1Char(' ')),
                    c12, 3);
        m_pag.Linha(QStringList{Esq(QStringLiteral("Nome usual"), 16), Dir(QStringLiteral("Vend."), 6),
                                Dir(QStringLiteral("Canc."), 6), Dir(QStringLiteral("Tarifa"), 12),
                                Dir(QStringLiteral("Seguro"), 12), Dir(QStringLiteral("TaxaEmb."), 12),
                                Dir(QStringLiteral("Outros"), 12)}
                        .join(QLatin1Char(' ')),
                    c12);
        m_pag.Linha(kSeparador, Normal());
        Somas geral;
        size_t i = 0;
        while (i < m_passagens.size()) {
            const Passagem& p = m_passagens[i];
            // Tele-sales in front of a block are taken here so that they don't open one. With rows
            // A/12, A/01, A/12, B/12, the first is skipped, A/01 opens A's block, the third is set
            // aside inside it, and B, which has nothing else, gets no line.
            if (p.TipoBilh == QLatin1String("12")) {
                m_televenda += p.Tarifa + p.Seguro + p.Pedagio + p.TaxaEmb + p.Balsa;
                ++i;
                continue;
            }
            // A block: the consecutive tickets of one company, tele-sales aside.
            const QString empresa = p.Codigo;
            // Declared inside the loop so that each company starts from zero; only geral lives on
            // from block to block.
            Somas somas, normal, requisitada, alp;
            int canceladas = 0;
            for (; i < m_passagens.size() && m_passagens[i].Codigo == empresa; ++i) {
                const Passagem& t = m_passagens[i];
                if (t.TipoBilh == QLatin1String("12")) {
                    m_televenda += t.Tarifa + t.Seguro + t.Pedagio + t.TaxaEmb + t.Balsa;
                    continue;
                }
                // A cancelled ticket adds to the count and to no amount. A company with nothing
                // but cancelled tickets still gets its block, with 0 sold.
                if (t.SitBilh == QLatin1String("C")) {
                    ++canceladas;
                    continue;
                }
                // Each ticket that gets here is added to the company and to exactly one of the
                // three types, so Normal, Requisitada and ALP together give the company's line.
                somas.Somar(t);
                (t.TipoBilh == QLatin1String("02")   ? requisitada
                 : t.TipoBilh == QLatin1String("03") ? alp
                                                     : normal)
                    .Somar(t);
                if (t.TipoBilh != QLatin1String("02")) {
                    // toInt gives 0 for blank or non-numeric text, and the range check then leaves
                    // the ticket out of the payment forms. The same check keeps the index inside
                    // m_formas. Requisitions don't get this far, so the forms can sum to less than
                    // the general total.
                    const int forma = t.TipVenda.trimmed().toInt();
                    if (forma >= 1 && forma <= 6)
                        m_formas[forma] += t.Tarifa + t.Seguro + t.TaxaEmb + t.ExcBag + t.Outros();
                }
                // A returned ticket stays among those sold and its full amount stays in its
                // payment form; its fare alone is noted here for the summary's "Passagens
                // devolvidas".
                if (t.SitBilh == QLatin1String("D"))
                    m_devolvidas += t.Tarifa;
            }
            // The 4 stands for the three type lines and the rule that complete this company's
            // block.
            m_pag.Linha(QStringList{Esq(Nome(m_nomes.Empresa, empresa), 16), Dir(QString::number(somas.Quantidade), 6),
                                    Dir(QString::number(canceladas), 6),
                                    Valores(somas.Tarifa, somas.Seguro, somas.TaxaEmb, somas.Outros)}
                            .join(QLatin1Char(' ')),
                        c12, 4);
            const std::pair<const char*, const Somas*> tipos[] = {
                {"Normal", &normal}, {"Requisitada", &requisitada}, {"ALP", &alp}};
            // Four spaces and a name of 12 fill the 16 columns of the company's name, and six
            // blanks take the place of "Canc.", as cancelled tickets are not split by type.
            for (const auto& [nome, s] : tipos)
                m_pag.Linha(QStringLiteral("    ") + Esq(QString::fromUtf8(nome), 12) + QLatin1Char(' ')
                                + Dir(QString::number(s->Quantidade), 6) + QLatin1Char(' ')
                                + QString(6, QLatin1Char(' ')) + QLatin1Char(' ')
                                + Valores(s->Tarifa, s->Seguro, s->TaxaEmb, s->Outros),
                            c12);
            m_pag.Linha(kSeparador, Normal());
            geral.Tarifa += somas.Tarifa;
            geral.Seguro += somas.Seguro;
            geral.TaxaEmb += somas.TaxaEmb;
            geral.ExcBag += somas.ExcBag;
            geral.Outros += somas.Outros;
        }
        // The label's 69, a space and 12 make 82 columns, the width of a company line, so the
        // amount ends under "Outros". ExcBag is included though it has no column above: columns of
        // 100, 2, 3 and 5 with 10 of ExcBag give 120 and not 110.
        m_pag.Linha(Dir(QStringLiteral("Total geral:"), 69) + QLatin1Char(' ')
                        + Dinheiro(geral.Tarifa + geral.Seguro + geral.TaxaEmb + geral.ExcBag + geral.Outros, 12),
                    c12);
        m_pag.Linha(kSeparador, Normal());
    }

    // Lists the confirmed agency vouchers of the agent and splits their value into issued and
    // returned for Resumo. The amounts come from subqueries and not from joins, so a ticket row
    // with several discounts and additional values is neither repeated nor counted more than once.
    void Vouchers()
    {
        struct Voucher {
            QString Numero;
            Currency Despesa, Passagens, Dinheiro;
            QString Destino, Situacao;
        };
        std::vector<Voucher> vouchers;
        // Each ticket row's net discounts and additional values read once; an elderly voucher
        // pays half the fare less its net discounts, each row rounded to cents.
        auto q = KyOpenQuery(
            m_c,
            QStringLiteral(
                "SELECT Alp.Numero, COALESCE(Alp.ValorDespesa, 0), COALESCE(Alp.ValorDinheiro, 0),"
                " Destino.Nome, EXISTS (SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id),"
                " COALESCE((SELECT SUM(CASE WHEN Alp.Idoso = 1 THEN ROUND(((COALESCE(Item.Tarifa, 0) - Item.Liquida)"
                " / 2 + COALESCE(Item.Seguro, 0) + COALESCE(Item.TaxaEmbarque, 0) + Item.Adicional) * Item.Quantidade,"
                " 2) ELSE Item.Quantidade * (COALESCE(Item.Tarifa, 0) + COALESCE(Item.Seguro, 0)"
                " + COALESCE(Item.TaxaEmbarque, 0) + Item.Adicional - Item.Liquida) END) FROM (SELECT AlpPassagem.*,"
                " COALESCE((SELECT SUM(d.Valor) FROM AlpPassagemDesconto d WHERE d.AlpPassagem_Id = AlpPassagem.Id"
                " AND d.TipoTarifa = 'Líquida'), 0) AS Liquida, COALESCE((SELECT SUM(d.Valor) FROM"
                " AlpPassagemDesconto d WHERE d.AlpPassagem_Id = AlpPassagem.Id AND d.TipoTarifa = 'Cheia'), 0)"
                " AS Cheia, COALESCE((SELECT SUM(a.Valor) FROM AlpPassagemAdicional a WHERE a.ALPPassagem_Id ="
                " AlpPassagem.Id), 0) AS Adicional FROM AlpPassagem) Item WHERE Item.ALP_Id = Alp.Id), 0),"
                " COALESCE((SELECT SUM(CASE WHEN Alp.Idoso = 1 THEN ROUND(d.Valor / 2 * p.Quantidade, 2)"
                " ELSE p.Quantidade * d.Valor END) FROM AlpPassagem p JOIN AlpPassagemDesconto d"
                " ON d.AlpPassagem_Id = p.Id WHERE p.ALP_Id = Alp.Id AND d.TipoTarifa = 'Cheia'), 0)"
                " FROM Alp JOIN Seccionamento Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente"
                " LEFT JOIN Seccionamento Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino"
                " JOIN PessoaFuncionario Agente ON Agente.Pessoa_Id = Alp.Pessoa_Id_AgenteEmitente"
                " WHERE Alp.Confirmada = 1 AND Alp.Tipo = 'Agência' AND Emitente.Codigo = :Agencia"
                " AND Alp.DataOperacao BETWEEN :De AND :Ate AND Agente.CodigoZVD = :Operador"
                " ORDER BY Alp.Informatizada, Alp.Numero"),
            Binds());
        // Field 5 is the tickets' value after the 'Líquida' discounts and field 6 the 'Cheia'
        // discounts still to come off. Two tickets at fare 100, insurance 2, fee 3, net discount
        // 10 and full discount 20 give 2 * 95 - 2 * 20 = 150; for an elderly voucher 2 * (90 / 2 +
        // 5) - 2 * 10 = 80. The braces follow the order of Voucher's members, not that of the
        // query.
        for (q->First(); !q->Eof(); q->Next())
            vouchers.push_back({Esq(q->FieldAt(0).AsString(), 10).trimmed(), q->FieldAt(1).AsCurrency(),
                                q->FieldAt(5).AsCurrency() - q->FieldAt(6).AsCurrency(), q->FieldAt(2).AsCurrency(),
                                Esq(q->FieldAt(3).AsString(), 15).trimmed(),
                                q->FieldAt(4).AsInteger() ? QStringLiteral("D") : QStringLiteral("N")});
        // Without vouchers the section leaves no heading, and the two voucher sums stay as they
        // were.
        if (vouchers.empty())
            return;
        // Numbers are compared as text, so "10" comes before "9". Being stable, the sort keeps the
        // query's order, by Informatizada, among equal numbers.
        std::stable_sort(vouchers.begin(), vouchers.end(),
                         [](const Voucher& a, const Voucher& b) { return a.Numero < b.Numero; });
        const TextJobStyle c12 = Condensado(12);
        m_pag.Linha(QString(), Normal());
        m_pag.Linha(Centro(QStringLiteral("EMISSÃO DE ALP"), 15), Normal());
        m_pag.Linha(kSeparador, Normal());
        // The expense takes the room of the others' amounts from the destination, whose names are
        // kept to 15 characters: 1.000,00 and more would not fit 6 columns.
        m_pag.Linha(QStringList{Dir(QStringLiteral("Número"), 6), Dir(QStringLiteral("Despesa"), 4 + kDespesa),
                                Dir(QStringLiteral("Passagem"), 11), Dir(QStringLiteral("Dinheiro"), 11),
                                Dir(QStringLiteral("Total"), 11), Esq(QStringLiteral("Destino"), 32 - kDespesa + 6),
                                Esq(QStringLiteral("Situação"), 9)}
                        .join(QLatin1Char(' ')),
                    c12);
        m_pag.Linha(kSeparador, Normal());
        for (const Voucher& v : vouchers) {
            const Currency total = v.Despesa + v.Passagens + v.Dinheiro;
            const QString situacao = v.Situacao == QLatin1String("D")   ? QStringLiteral("Devolvida")
                                     : v.Situacao == QLatin1String("N") ? QStringLiteral("Normal")
                                                                        : QStringLiteral("Cancelada");
            // A voucher goes into one sum or the other, never both, so Resumo can add the two
            // without counting it twice.
            if (v.Situacao == QLatin1String("N"))
                m_alpEmitida += total;
            else if (v.Situacao == QLatin1String("D"))
                m_alpDevolvida += total;
            m_pag.Linha(QStringList{Esq(v.Numero, 10), Dinheiro(v.Despesa, kDespesa), Dinheiro(v.Passagens, 11),
                                    Dinheiro(v.Dinheiro, 11), Dinheiro(total, 11), Esq(v.Destino, 32 - kDespesa + 6),
                                    Esq(situacao, 9)}
                            .join(QLatin1Char(' ')),
                        c12);
        }
    }

    // Lists the rebookings of confirmed sales that were not cancelled and sums their values in the
    // same pass. Agency and agent are matched on the sale of the rebooking, not on the ticket,
    // which may have been sold elsewhere.
    void Remarcacoes()
    {
        auto q = KyOpenQuery(
            m_c,
            QStringLiteral(
                "SELECT TRIM(Passagem.Bilhete), TRIM(Passagem.Serie), TRIM(Passagem.Poltrona), Passagem.CodLin,"
                " Passagem.CodOrig, Passagem.CodDes, COALESCE(VendaRemarcacao.Valor, 0), Venda.DataRegistro,"
                " Venda.HoraRegistro FROM VendaRemarcacao JOIN Venda ON Venda.Id = VendaRemarcacao.Venda_Id"
                " JOIN RoDAZ.Mvdqa50 Passagem ON Passagem.Id = VendaRemarcacao.Mvdqa50_Id"
                " JOIN Seccionamento ON Seccionamento.Id = Venda.Seccionamento_Id"
                " JOIN PessoaFuncionario Vendedor ON Vendedor.Pessoa_Id = Venda.Pessoa_Id_Vendedor"
                " WHERE Venda.Confirmada = 1 AND Venda.Tipo = 'Venda' AND NOT EXISTS (SELECT 1 FROM"
                " VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id)"
                " AND Venda.DataRegistro BETWEEN :De AND :Ate AND Seccionamento.Codigo = :Agencia"
                " AND Vendedor.CodigoZVD = :Operador ORDER BY VendaRemarcacao.Id"),
            Binds());
        QStringList linhas;
        // Stands in for insurance, boarding fee and others. Together with the blanks for the total
        // and the remark it keeps all fifteen columns, so date and hour fall under the titles of
        // TitulosDetalhe(true).
        const QString vazio = Dir(QString(), 8);
        for (q->First(); !q->Eof(); q->Next()) {
            const Currency valor = q->FieldAt(6).AsCurrency();
            m_remarcacao += valor;
            linhas << QStringList{Identificacao(q->FieldAt(0).AsString(), q->FieldAt(1).AsString(),
                                                q->FieldAt(2).AsString(), q->FieldAt(3).AsString(),
                                                q->FieldAt(4).AsString(), q->FieldAt(5).AsString()),
                                  Dinheiro(valor, kTarifa),
                                  vazio,
                                  vazio,
                                  vazio,
                                  Dir(QString(), kTotal),
                                  Esq(QStringLiteral("Remarcação"), 10),
                                  QString(12, QLatin1Char(' ')),
                                  Dir(Data(q->FieldAt(7).AsDateTime()), 10),
                                  Dir(Hora(q->FieldAt(8).AsDateTime()), 8)}
                          .join(QLatin1Char(' '));
        }
        if (linhas.isEmpty())
            return;
        m_pag.Linha(QString(), Normal());
        m_pag.Linha(Centro(QStringLiteral("EMISSÃO DE REMARCAÇÃO"), 21), Normal());
        m_pag.Linha(kSeparador, Normal());
        m_pag.Linha(TitulosDetalhe(true), Condensado(20));
        m_pag.Linha(kSeparador, Normal());
        for (const QString& l : linhas)
            m_pag.Linha(l, Condensado(20));
    }

    // Prints nothing. The parcels are summed by their own query because Detalhe, which lists them,
    // runs only when the detail is asked for.
    void TotaisEncomendas()
    {
        auto q = KyOpenQuery(m_c,
                             QStringLiteral("SELECT COALESCE(SUM(Encomenda.ValorTarifa), 0),"
                                            " COALESCE(SUM(CASE WHEN EXISTS (SELECT 1 FROM EncomendaDevolucao"
                                            " WHERE EncomendaDevolucao.Encomenda_Id = Encomenda.Id)"
                                            " THEN Encomenda.ValorTarifa END), 0)"
                                            " FROM Encomenda JOIN Seccionamento Emitente"
                                            " ON Emitente.Id = Encomenda.Seccionamento_Id_AgenciaEmitente"
                                            " JOIN PessoaFuncionario Agente"
                                            " ON Agente.Pessoa_Id = Encomenda.Pessoa_Id_AgenteEmitente"
                                            " WHERE Encomenda.Confirmada = 1 AND Emitente.Codigo = :Agencia"
                                            " AND Agente.CodigoZVD = :Operador"
                                            " AND Encomenda.DataRegistro BETWEEN :De AND :Ate"),
                             Binds());
        // An aggregate without GROUP BY gives exactly one row, hence no loop, and COALESCE makes
        // it 0 when there is no parcel. The second sum is part of the first: parcels of 10, 20 and
        // 30 with the 20 returned give 60 and 20.
        m_encomendas = q->FieldAt(0).AsCurrency();
        m_encomendasDevolvidas = q->FieldAt(1).AsCurrency();
    }

    // Prints nothing; it leaves the discounts by kind for the summary.
    void Descontos()
    {
        auto q = KyOpenQuery(m_c,
                             QStringLiteral("SELECT DescontoItem.Tipo, SUM(DescontoItem.ValorDesconto)"
                                            " FROM RoDaz.Desconto JOIN RoDaz.DescontoItem"
                                            " ON DescontoItem.Desconto_Id = Desconto.Id"
                                            " LEFT JOIN Seccionamento ON Seccionamento.Codigo = Desconto.Agencia"
                                            " LEFT JOIN PessoaFuncionario Agente"
                                            " ON Agente.CodigoZVD = Desconto.UsuarioZVD"
                                            " WHERE Desconto.DataGravacao BETWEEN :De AND :Ate"
                                            " AND Seccionamento.Codigo = :Agencia AND Agente.CodigoZVD = :Operador"
                                            " GROUP BY DescontoItem.Tipo"),
                             Binds());
        for (q->First(); !q->Eof(); q->Next()) {
            const QString tipo = q->FieldAt(0).AsString();
            const Currency v = q->FieldAt(1).AsCurrency();
            // Grouping by Tipo yields one row for each kind, so the sum is assigned and not added.
            // A kind other than these three is passed over and doesn't enter the summary's total
            // discount either.
            if (tipo == QLatin1String("Efetivo"))
                m_descEfetivo = v;
            else if (tipo == QLatin1String("Autorizado"))
                m_descAutorizado = v;
            else if (tipo == QLatin1String("Recurso"))
                m_descRecurso = v;
        }
    }

    // Adds a line to m_resumo with one or two label and amount pairs. The left pair is put in even
    // at zero, while the right one is dropped at zero unless SempreDireita is set, as it is for
    // the sale's total. Labels of 27 and 26 with two amounts of 12 take 77 of the 80 columns.
    void LinhaResumo(const char* Esquerda, Currency Valor, const char* Direita = nullptr, Currency ValorDireita = {},
                     bool SempreDireita = false)
    {
        QString l = Esq(QString::fromUtf8(Esquerda), 27) + Dinheiro(Valor, 12);
        if (Direita && (SempreDireita || ValorDireita != Currency()))
            l += Esq(QString::fromUtf8(Direita), 26) + Dinheiro(ValorDireita, 12);
        m_resumo << l;
    }

    void Resumo()
    {
        // The summary and its signatures are one block: gathered first, then put on one page.
        m_resumo.clear();
        m_resumo << QString() << QStringLiteral("Discriminação dos valores:") << kSeparador;
        // Cheque sales show payment form 2 and vouchers paid by cheque form 4, which the issued
        // vouchers then leave out, so that the sale's total counts each amount once.
        const Currency cheque = m_formas[2];
        const Currency alpCheque = m_formas[4];
        const Currency alpEmitida = m_alpEmitida - alpCheque;
        const Currency descTotal = m_descEfetivo + m_descAutorizado + m_descRecurso;
        // The gross value of the sale: the lines marked (-) and the returned parcels are shown
        // beside it and not subtracted. With vouchers issued for 500, of which 120 were paid by
        // cheque, 380 enters as alpEmitida and 120 as alpCheque, 500 in all. Returned vouchers are
        // added because m_alpEmitida leaves them out.
        const Currency total = m_formas[1] + alpEmitida + m_remarcacao + cheque + m_formas[3] + alpCheque + m_formas[5]
                               + m_formas[6] + m_alpDevolvida + m_encomendas;
        // Rebookings get a line only when there are some, but the total above includes them in
        // either case.
        if (m_remarcacao > Currency())
            LinhaResumo("Remarcação...............: ", m_remarcacao);
        LinhaResumo("Em dinheiro..............: ", m_formas[1], " ALP emitida............: ", alpEmitida);
        LinhaResumo("Em cheque................: ", cheque, " ALP devolvida..........: ", m_alpDevolvida);
        LinhaResumo("Cartão de crédito........: ", m_formas[3], " Desconto autorizado..(-) ", m_descAutorizado);
        LinhaResumo("ALP emitida com cheque...: ", alpCheque, " Desconto efetivo.....(-) ", m_descEfetivo);
        LinhaResumo("Nota promissória.........: ", m_formas[5], " Desconto recurso.....(-) ", m_descRecurso);
        LinhaResumo("Vale funcionário.........: ", m_formas[6], " Desconto total.......(-) ", descTotal);
        LinhaResumo("Encomendas express.......: ", m_encomendas, " Passagens devolvidas.(-) ", m_devolvidas);
        LinhaResumo("Encomendas devolvidas....: ", m_encomendasDevolvidas, " Valor total da venda...: ", total, true);
        // Tele-sales appear for information only: they are in neither the payment forms nor the
        // total.
        if (m_televenda > Currency())
            LinhaResumo("Venda por telefone.......: ", m_televenda);
        const char* fecho[] = {"Documentos...............:____________________________________________________",
                               "                          ____________________________________________________",
                               "                          ____________________________________________________",
                               "Faltas/sobras............:____________________________________________________",
                               "TOTAL ACERTADO            ____________________________________________________",
                               "Data                Agente                         Caixa",
                               "____/____/____      ___________________________    _____________________________"};
        // A blank line goes before each closing line, which leaves room to write by hand and makes
        // 14 lines of the 7.
        for (const char* l : fecho)
            m_resumo << QString() << QString::fromUtf8(l);
        // The first line asks for room for all the others. Three opening lines, eight of values
        // and 14 of closing make 25, so it asks for 24, or 26 when rebookings and tele-sales are
        // both shown. The rest ask for nothing, as the room is already there.
        for (qsizetype i = 0; i < m_resumo.size(); ++i)
            m_pag.Linha(m_resumo[i], Normal(), i == 0 ? int(m_resumo.size()) - 1 : 0);
    }

    SqlConnection& m_c;
    const TFechamentoCaixaAgente& m_p;
    const TNomesAgencia& m_nomes;
    TextJob& m_job;
    TPaginasTexto m_pag;
    std::vector<Passagem> m_passagens;
    QStringList m_resumo;
    // Indexed directly by the payment form 1 to 6, so entry 0 is not used. By the summary's labels
    // they are cash, cheque, credit card, vouchers paid by cheque, promissory note and staff
    // voucher.
    Currency m_formas[7];
    // Empresas fills the first two, Remarcacoes the third, Vouchers, TotaisEncomendas and
    // Descontos the others in that order. A section that finds no rows leaves its sums at their
    // starting value.
    Currency m_devolvidas, m_televenda, m_remarcacao, m_alpEmitida, m_alpDevolvida, m_encomendas,
        m_encomendasDevolvidas, m_descEfetivo, m_descAutorizado, m_descRecurso;
};

} // namespace fechamentoCaixa

// Builds lookups that read through DM, which must still be there whenever one of them is called,
// not just while they are built. Each call of this function starts with empty caches, so a name
// changed in the database shows up in the next run.
TNomesAgencia NomesDoBanco()
{
    // Each function keeps the names it read, so a code is looked up once per run.
    const auto guardado = [](std::function<QString(const QString&)> ler) {
        // Held by shared pointer because std::function copies what it wraps: copies of a lookup
        // then go on using the same cache instead of each filling its own.
        auto cache = std::make_shared<QHash<QString, QString>>();
        return [cache, ler = std::move(ler)](const QString& codigo) {
            auto it = cache->constFind(codigo);
            // An empty answer is kept like any other, so an unknown code is not asked for again.
            // If the read throws, nothing is stored and the next call tries anew.
            if (it == cache->constEnd())
                it = cache->insert(codigo, ler(codigo));
            return *it;
        };
    };
    // Filled by position: line, section and company must stay in the order in which TNomesAgencia
    // declares its members.
    return {guardado([](const QString& c) { return DM->Linha_Descricao(c); }),
            guardado([](const QString& c) { return DM->Seccionamento_Nome(c, false); }),
            guardado([](const QString& c) { return DM->Empresa_NomeUsual(c); })};
}

// Runs the whole report and passes any error on to the caller. The Fechamento lives only for this
// call, so the references it holds to the arguments remain valid throughout.
void ImprimirFechamentoCaixaAgente(SqlConnection& Conexao, const TFechamentoCaixaAgente& Param,
                                   const TNomesAgencia& Nomes, TextJob& Job)
{
    fechamentoCaixa::Fechamento f(Conexao, Param, Nomes, Job);
    try {
        f.Executar();
    } catch (...) {
        // An error halfway leaves a job with part of the report, which is aborted instead of
        // finished. The test is needed because the "Nenhum registro encontrado." error is raised
        // before the job is opened.
        if (Job.isOpen())
            Job.abort();
        throw;
    }
}
