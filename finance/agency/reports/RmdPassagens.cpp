/*
 * Builds a daily ticket summary for one agency in fixed steps: read the tickets, sort them, group
 * consecutive numbers into ranges with their tax, optionally stamp the source records, then print.
 * The steps share the members of one object, so their order matters: grouping needs the sorted
 * list, and the page heading needs the number settled after stamping. Grouping comes before
 * stamping so that a repeated number it detects stops the run while the database is untouched.
 * Printing comes last, so a failure there aborts the text job but leaves committed stamps in
 * place.
 */
#include "RmdPassagens.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "TextoAgencia.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

using namespace textoAgencia;

namespace rmdPassagens {

constexpr int kUltimaLinha = 60;
// Tickets stamped per UPDATE, which keeps the list of bound ids bounded however many tickets the
// period holds.
constexpr int kLote = 1000;
const QString kValorInvalido = QStringLiteral("Valor inválido no campo '%s'");

// One ticket kept from the query. TipoLinha is 1 for municipal, 2 for state and 3 for federal; the
// table itself knows no 1, which is worked out from the localities while reading.
struct Passagem {
    int TipoLinha = 0;
    QString Modelo, Serie, Bilhete, TipoBilhete, NumeroRMD, Situacao, Empresa;
    Currency Tarifa, Seguro, TaxaEmbarque, Pedagio, Balsa, ExcessoBagagem;
    int Id = 0;
};

// A run of consecutive numbers of one model and series. While the run is open, BaseTarifa and
// BaseSeguro gather the full fare and insurance; Fechar then replaces them with the taxed share.
// Canceladas joins the cancelled numbers without a separator, and the print cuts it every ten
// characters, so it relies on ten-character numbers.
struct Faixa {
    QString Modelo, Serie, Inicial, Final;
    int Vendidas = 0;
    Currency Contabil, BaseTarifa, BaseSeguro, Icms, Isento, TaxaEmbarque, Balsa, Pedagio, Excesso;
    QString Canceladas;
};

// Adds up closed ranges into a subtotal, and subtotals into the grand total. A new value column
// has to be added to both Somar overloads, or it will be missing from one of the two levels.
struct Somas {
    qint64 Vendidas = 0;
    Currency Contabil, BaseTarifa, BaseSeguro, Icms, Isento, TaxaEmbarque, Balsa, Pedagio, Excesso;
    void Somar(const Faixa& f)
    {
        Vendidas += f.Vendidas;
        Contabil += f.Contabil;
        BaseTarifa += f.BaseTarifa;
        BaseSeguro += f.BaseSeguro;
        Icms += f.Icms;
        Isento += f.Isento;
        TaxaEmbarque += f.TaxaEmbarque;
        Balsa += f.Balsa;
        Pedagio += f.Pedagio;
        Excesso += f.Excesso;
    }
    void Somar(const Somas& s)
    {
        Vendidas += s.Vendidas;
        Contabil += s.Contabil;
        BaseTarifa += s.BaseTarifa;
        BaseSeguro += s.BaseSeguro;
        Icms += s.Icms;
        Isento += s.Isento;
        TaxaEmbarque += s.TaxaEmbarque;
        Balsa += s.Balsa;
        Pedagio += s.Pedagio;
        Excesso += s.Excesso;
    }
    // Set by Fechar and not by Somar. It tells a type without ranges from one whose sums are zero,
    // such as a range made up of cancelled tickets.
    bool Contou = false;
};

struct Tipo {
    std::vector<Faixa> Faixas;
    Somas Subtotal;
};

// Compares numbers by value, so "000123" and "123" are equal. Text that is not a number gives 0,
// which makes two such neighbours look like a repeated number.
qint64 Numero(const QString& Bilhete)
{
    return Bilhete.toLongLong();
}

// A label longer than the width is returned whole, not cut. "Sub-total" at width 37 gets 28 dots.
QString Pontos(const QString& Rotulo, int Largura)
{
    return Rotulo.leftJustified(Largura, QLatin1Char('.'));
}

// Holds the state of a single run. Executar appends to its lists and sums without clearing them,
// so another summary needs another object.
class Rmd {
public:
    // Parameters, job and callbacks are kept by reference and must outlive the object. The heading
    // callback reads members declared after m_pag, so the pages are started in Imprimir and not
    // here.
    Rmd(SqlConnection& c, const TRmdPassagens& p, TextJob& job, const std::function<QString(const QString&)>& loc,
        const std::function<bool()>& continuar)
        : m_c(c), m_p(p), m_job(job), m_localidade(loc), m_continuar(continuar),
          m_pag(job, kUltimaLinha, [this] { Cabecalho(); })
    {
    }

    // Runs the whole summary and returns its number and counts. The log callback comes after the
    // last printed line but before the job is finished, so an exception from it still makes the
    // caller abort the job.
    TRmdImpresso Executar(const std::function<void(const QString&)>& Registrar)
    {
        for (const QString& item : m_p.Tipos) {
            // Keeps what stands before the first hyphen: "12 - text" gives "12". An item with
            // nothing there is dropped, and if no code is left the run stops before its first
            // query.
            const QString codigo = item.section(QLatin1Char('-'), 0, 0).trimmed();
            if (!codigo.isEmpty())
                m_codigos << codigo;
        }
        if (m_codigos.isEmpty())
            RaiseErrorFmt(kValorInvalido, {QStringLiteral("Tipo do RMD")});
        LerEstado();
        LerPassagens();
        // The query has no ORDER BY, so this sort is what puts consecutive numbers side by side
        // for Percorrer. Bilhete is compared as text, which matches number order when the numbers
        // have the same length.
        std::stable_sort(m_passagens.begin(), m_passagens.end(), [](const Passagem& a, const Passagem& b) {
            return std::tie(a.TipoLinha, a.Modelo, a.Serie, a.Bilhete)
                   < std::tie(b.TipoLinha, b.Modelo, b.Serie, b.Bilhete);
        });
        Percorrer();
        TRmdImpresso r;
        r.Passagens = int(m_passagens.size());
        // The number has to be settled before Imprimir, because the heading prints it. A
        // registered agency shows the number typed; otherwise the first ticket in sorted order
        // that already carries a number supplies it, and with none it stays empty.
        if (m_p.Registrada) {
            r.Carimbadas = Carimbar();
            m_numero = m_p.Numero;
        } else {
            for (const Passagem& p : m_passagens)
                if (!p.NumeroRMD.isEmpty()) {
                    m_numero = p.NumeroRMD;
                    break;
                }
        }
        r.Numero = m_numero;
        Imprimir();
        if (Registrar)
            Registrar(QStringLiteral("Empresa: ") + m_p.Empresa + QStringLiteral(", Agência: ") + m_p.Agencia
                      + QStringLiteral(", Período: ") + Data(m_p.DataInicial) + QStringLiteral(" a ")
                      + Data(m_p.DataFinal));
        m_job.finish();
        return r;
    }

private:
    // Cancel point, called for each ticket read and each range printed. Without a callback the run
    // cannot be cancelled. Between reading and printing it is not consulted, so the stamping is
    // not interrupted halfway by a cancel.
    void Seguir() const
    {
        if (m_continuar && !m_continuar())
            throw EAbort();
    }

    // Finds the state and ICMS rate of the agency's section. If no row comes back, m_uf stays
    // empty, which rules out the exemption by state, and the rate keeps its initial zero.
    void LerEstado()
    {
        auto q =
            KyOpenQuery(m_c,
                        QStringLiteral("SELECT UF.Sigla, UF.ICMSSaida FROM Seccionamento"
                                       " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                       " JOIN UF ON UF.Id = Localidade.UF_Id WHERE Seccionamento.Codigo = :Agencia"),
                        {{"Agencia", m_p.Agencia}});
        if (!q->Eof()) {
            m_uf = q->FieldAt(0).AsString().trimmed();
            m_aliquota = q->FieldAt(1).AsCurrency();
        }
    }

    // A ticket between the two groups of sections is left out, unless the agency's state or the
    // agency itself is exempt.
    bool ForaDoTrecho(const QString& Origem, const QString& Destino) const
    {
        // The empty check matters because every string contains the empty one: without it, an
        // agency of unknown state would count as exempt.
        if ((!m_uf.isEmpty() && m_p.UFsIsentas.contains(m_uf)) || m_p.AgenciasIsentas.contains(m_p.Agencia))
            return false;
        // Same guard for the section codes: an empty code would otherwise be found in both groups.
        const auto em = [](const QString& lista, const QString& codigo) {
            return !codigo.isEmpty() && lista.contains(codigo);
        };
        // Works in both directions: from 0234 to 0476, or back, the ticket is left out. From 0234
        // to 0402 both ends are in GrupoA and neither in GrupoB, so it stays.
        return (em(m_p.GrupoA, Origem) && em(m_p.GrupoB, Destino))
               || (em(m_p.GrupoB, Origem) && em(m_p.GrupoA, Destino));
    }

    // Fills m_passagens. The query narrows by agency, days, company and ticket type; the stretch,
    // the passenger list and the municipal or state split are decided here, row by row.
    void LerPassagens()
    {
        const bool municipal = m_p.Municipal, estadual = m_p.Estadual;
        QStringList tipLin;
        // Municipal and state tickets share the code '2' in the table, so checking either one
        // reads both; the unwanted half is dropped below.
        if (municipal || estadual)
            tipLin << QStringLiteral("'2'");
        if (m_p.Federal)
            tipLin << QStringLiteral("'3'");
        // An empty IN list would not be valid SQL. Returning here leaves no tickets, and the print
        // goes on with zero totals.
        if (tipLin.isEmpty())
            return;
        SqlBinds binds{{"Agencia", m_p.Agencia},
                       {"De", m_p.DataInicial.datePart()},
                       {"Ate", m_p.DataFinal.datePart()},
                       {"Empresa", m_p.Empresa}};
        QList<Variant> codigos;
        for (const QString& c : m_codigos)
            codigos << Variant(c);
        // Adds the codes to binds and returns the text for the IN list, so it must run before
        // binds is handed to the query.
        const QString tipos = KyBindList("TipoRmd", codigos, binds);
        // The passenger lists of the company: the ticket's model, series and last six digits.
        const QString lista =
            m_p.ListaPasTmp ? QStringLiteral(
                "EXISTS (SELECT 1 FROM ListaPasTmpItem Item JOIN ListaPasTmp Lista"
                " ON Lista.Id = Item.ListaPasTmp_Id JOIN PessoaEmpresa ListaEmpresa"
                " ON ListaEmpresa.Pessoa_Id = Lista.Pessoa_Id_Empresa"
                " WHERE ListaEmpresa.Codigo = TRIM(Passagem.Codigo) AND Item.Modelo = TRIM(Passagem.Modelo)"
                " AND Item.Serie = TRIM(Passagem.Serie) AND Item.Bilhete = RIGHT(Passagem.Bilhete, 6))")
                            : QStringLiteral("1");
        // The four texts are inserted in one pass, so a percent sign inside one of them is not
        // taken for a placeholder. Phone sales read type '12' alone, hence they have no
        // requisitioned tickets; the other case includes '02'. Column positions are used by number
        // below, so a new column belongs at the end.
        auto q = KyOpenQuery(
            m_c,
            QStringLiteral(
                "SELECT Passagem.Id, Passagem.TipLin, TRIM(Passagem.CodOAg), Passagem.CodOrig, Passagem.CodDes,"
                " TRIM(Passagem.SitBilh), TRIM(Passagem.Modelo), TRIM(Passagem.Serie), TRIM(Passagem.Bilhete),"
                " TRIM(Passagem.TipoBilh), Passagem.Tarifa, Passagem.Seguro, Passagem.TaxaEmb, Passagem.Pedagio,"
                " Passagem.Balsa, Passagem.ExcBag, TRIM(COALESCE(Passagem.NumRMD, '')), %1, Passagem.Codigo"
                " FROM RoDaz.MVDQA50 Passagem WHERE Passagem.CodAgExt = :Agencia"
                " AND Passagem.Venda BETWEEN :De AND :Ate AND Passagem.TipLin IN (%2)"
                " AND Passagem.Codigo = :Empresa AND TRIM(Passagem.Modelo) <> 'CORTESIA'"
                " AND TRIM(Passagem.Serie) <> 'AFP' AND Passagem.TipoBilh IN (%3) AND TRIM(Passagem.CodOAg) IN (%4)")
                .arg(lista, tipLin.join(QStringLiteral(", ")),
                     m_p.VendaTelefone ? QStringLiteral("'12'") : QStringLiteral("'01', '02', '03', '07', '11', '13'"),
                     tipos),
            binds);
        for (q->First(); !q->Eof(); q->Next()) {
            Seguir();
            const QString origem = q->FieldAt(3).AsString(), destino = q->FieldAt(4).AsString();
            if (ForaDoTrecho(origem, destino))
                continue;
            Passagem p;
            p.Situacao = q->FieldAt(5).AsString();
            // A cancelled ticket is kept even when no passenger list has it, since it still fills
            // its place in the number range.
            if (m_p.ListaPasTmp && p.Situacao != QLatin1String("C") && q->FieldAt(17).AsInteger() == 0)
                continue;
            if (q->FieldAt(1).AsString() == QLatin1String("3"))
                p.TipoLinha = 3;
            else {
                // Origin and destination are compared by locality name, not by section code: two
                // sections of the same town make the trip municipal. The lookup runs twice per row
                // here, which is why the function passed in is worth caching.
                const bool mesma = m_localidade(origem) == m_localidade(destino);
                p.TipoLinha = mesma ? 1 : 2;
                if ((mesma && !municipal) || (!mesma && !estadual))
                    continue;
            }
            p.Id = q->FieldAt(0).AsInteger();
            p.Modelo = q->FieldAt(6).AsString();
            p.Serie = q->FieldAt(7).AsString();
            p.Bilhete = q->FieldAt(8).AsString();
            p.TipoBilhete = q->FieldAt(9).AsString();
            // The order must follow columns 10 to 15 of the query, where the toll comes before the
            // ferry.
            Currency* valores[] = {&p.Tarifa, &p.Seguro, &p.TaxaEmbarque, &p.Pedagio, &p.Balsa, &p.ExcessoBagagem};
            for (int i = 0; i < 6; ++i)
                *valores[i] = q->FieldAt(10 + i).AsCurrency();
            p.NumeroRMD = q->FieldAt(16).AsString();
            p.Empresa = q->FieldAt(18).AsString();
            m_passagens.push_back(std::move(p));
        }
    }

    // Turns the gathered amounts into taxed values and files the range under its type; to be
    // called once per range, since it overwrites the bases. With ValorContabil 80, a rate of 12,
    // fare 100 and insurance 5, the bases become 80 and 4, the ICMS 84 x 12 / 100 = 10.08 and the
    // exempt part 0.2 x 105 = 21.
    void Fechar(Faixa& f, int tipo)
    {
        const bool isento = tipo == 1;
        // A zero share for municipal tickets makes both bases and the ICMS zero and sends the
        // whole accounting value to the exempt column.
        const Currency p = isento ? Currency() : Currency(m_p.ValorContabil) / Currency(100);
        // Each range's values rounded to cents before they are summed, as the range line shows them.
        f.BaseTarifa = (p * f.BaseTarifa).rounded(2);
        f.BaseSeguro = (p * f.BaseSeguro).rounded(2);
        // Needs the bases already reduced and rounded by the two lines above; taken earlier, it
        // would tax the full value.
        f.Icms = ((f.BaseTarifa + f.BaseSeguro) * (isento ? Currency() : m_aliquota) / Currency(100)).rounded(2);
        f.Isento = ((Currency(1) - p) * f.Contabil).rounded(2);
        m_tipos[tipo].Faixas.push_back(f);
        m_tipos[tipo].Subtotal.Somar(f);
        m_tipos[tipo].Subtotal.Contou = true;
    }

    // The ranges of each line type as the print walks them: a requisitioned ticket only joins the
    // list of requisitions, and a number repeated within a model and series stops everything.
    void Percorrer()
    {
        size_t i = 0;
        while (i < m_passagens.size()) {
            const int tipo = m_passagens[i].TipoLinha;
            // Empty while no range is open. The last ticket of a type has no next one, so its
            // range is closed inside the loop and nothing is carried over to the next type.
            std::unique_ptr<Faixa> faixa;
            for (; i < m_passagens.size() && m_passagens[i].TipoLinha == tipo; ++i) {
                const Passagem& t = m_passagens[i];
                // A requisitioned ticket leaves the open range as it is, Final included. With 101,
                // 102, a requisitioned 103 and 104, the range is closed as 101 to 102 while
                // standing on 103, and 104 opens another.
                if (t.TipoBilhete == QLatin1String("02")) {
                    if (t.Situacao != QLatin1String("C"))
                        m_requisitadas += t.Bilhete;
                } else {
                    if (!faixa) {
                        faixa = std::make_unique<Faixa>();
                        faixa->Modelo = t.Modelo;
                        faixa->Serie = t.Serie;
                        faixa->Inicial = t.Bilhete;
                    }
                    // A cancelled ticket adds neither to the quantity nor to the values, yet it
                    // can open a range and extends it through Final.
                    if (t.Situacao == QLatin1String("C"))
                        faixa->Canceladas += t.Bilhete;
                    else {
                        ++faixa->Vendidas;
                        // Excess baggage is part of the accounting value; boarding tax, ferry and
                        // toll are not, and join it again in the cash totals.
                        faixa->Contabil += t.Tarifa + t.Seguro + t.ExcessoBagagem;
                        faixa->BaseTarifa += t.Tarifa;
                        faixa->BaseSeguro += t.Seguro;
                        faixa->TaxaEmbarque += t.TaxaEmbarque;
                        faixa->Balsa += t.Balsa;
                        faixa->Pedagio += t.Pedagio;
                        faixa->Excesso += t.ExcessoBagagem;
                    }
                    faixa->Final = t.Bilhete;
                }
                if (!faixa)
                    continue;
                // Looks one ticket ahead, and only within the same line type, to decide whether
                // the range goes on.
                const Passagem* prox =
                    i + 1 < m_passagens.size() && m_passagens[i + 1].TipoLinha == tipo ? &m_passagens[i + 1] : nullptr;
                const bool mesma = prox && prox->Modelo == faixa->Modelo && prox->Serie == faixa->Serie;
                // Tested against Final before the range may go on or close. Raising here comes
                // ahead of Carimbar and of opening the job, so nothing has been written or
                // printed.
                if (mesma && Numero(prox->Bilhete) == Numero(faixa->Final))
                    RaiseError(
                        QStringLiteral("Passagem duplicada no banco de dados.\nEmpresa: %1\nModelo: %2\nSérie: %3\n"
                                       "Número: %4")
                            .arg(prox->Empresa, prox->Modelo, prox->Serie)
                            .arg(Numero(prox->Bilhete)));
                // With 101, 102 and 104 the range stays open at 101 and closes at 102, because 104
                // is not 103. A change of model or series closes it too.
                if (mesma && Numero(prox->Bilhete) == Numero(faixa->Final) + 1)
                    continue;
                Fechar(*faixa, tipo);
                faixa.reset();
            }
        }
    }

    // Stamps the tickets taken, cancelled and requisitioned ones included, and returns how many
    // ids were sent, not how many rows the database changed.
    int Carimbar()
    {
        QList<Variant> ids;
        for (const Passagem& p : m_passagens)
            ids << Variant(p.Id);
        SqlTransaction tx(m_c);
        // 2500 tickets go as 1000, 1000 and 500; mid stops at the end of the list. The binds are
        // made anew for each batch, so ids of the previous one do not pile up.
        for (qsizetype de = 0; de < ids.size(); de += kLote) {
            SqlBinds binds{{"Modelo", m_p.Modelo}, {"Serie", m_p.Serie}, {"Numero", m_p.Numero}};
            const QString lista = KyBindList("Passagem", ids.mid(de, kLote), binds);
            KyExecSQL(m_c,
                      QStringLiteral("UPDATE RoDaz.MVDQA50 SET ModRmd = :Modelo, SerieRmd = :Serie, NumRmd = :Numero"
                                     " WHERE Id IN (%1)")
                          .arg(lista),
                      binds);
        }
        // One commit after the last batch: an error in any batch leaves before it, so no part is
        // committed alone.
        tx.commit();
        return int(ids.size());
    }

    // Called by the paginator through the constructor's lambda. It reads m_numero, which is why
    // Executar settles that before printing.
    void Cabecalho()
    {
        const QString igual(80, QLatin1Char('=')), traco(80, QLatin1Char('-'));
        const TextJobStyle c12 = Condensado(12), c20 = Condensado(20);
        m_pag.Cabecalho(igual, Normal());
        m_pag.Cabecalho(Esq(QStringLiteral("RMD - Resumo do Movimento Diário"), 38) + QStringLiteral("Emitido em ")
                            + m_p.Emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral("    Pág: ")
                            + QString::number(m_pag.Pagina()).rightJustified(3, QLatin1Char('0')),
                        Normal());
        m_pag.Cabecalho(traco, Normal());
        m_pag.Cabecalho(QStringLiteral("Empresa: ") + m_p.Empresa + QStringLiteral(" - ") + m_p.EmpresaNome, c12);
        m_pag.Cabecalho(QStringLiteral("Agencia: ") + m_p.Agencia + QStringLiteral(" - ") + m_p.AgenciaNome
                            + (m_p.VendaTelefone ? QStringLiteral("  (Venda por telefone)") : QString()),
                        c12);
        QString datas = QStringLiteral("  Data: ") + Data(m_p.DataInicial);
        if (m_p.DataFinal.datePart() != m_p.DataInicial.datePart())
            datas += QStringLiteral(" - ") + Data(m_p.DataFinal);
        m_pag.Cabecalho((m_p.Registrada ? QStringLiteral("Modelo.: ") + m_p.Modelo + QStringLiteral("  Série: ")
                                              + m_p.Serie + QStringLiteral("  Número: ") + m_numero
                                        : QStringLiteral("Número.: ") + m_numero)
                            + datas,
                        c12);
        QString tipos = QStringLiteral("Tipo...: ");
        for (const QString& t : m_p.Tipos) {
            // A line starts with 9 characters and each type takes 36, so it reaches 45 and then
            // 81, passes 60 and is printed: two types per line. The next line begins with 9
            // blanks, to stand under the first.
            tipos += Esq(t, 35) + QLatin1Char(' ');
            if (tipos.size() > 60) {
                m_pag.Cabecalho(tipos, c12);
                tipos = QString(9, QLatin1Char(' '));
            }
        }
        // After an even number of types just the blank indent is left, and it is not printed.
        if (!tipos.trimmed().isEmpty())
            m_pag.Cabecalho(tipos, c12);
        m_pag.Cabecalho(traco, Normal());
        m_pag.Cabecalho(QStringLiteral("    DOCUMENTOS EMITIDOS                                          VALOR COM"
                                       " DEBITO DE IMPOSTO        VALOR SEM DEBITOS"),
                        c20);
        m_pag.Cabecalho(QStringLiteral("                 Nº DAS PASSAGENS                 VALOR          BASE DE"
                                       " CALCULO                    ISENTOS"),
                        c20);
        // The titles are aligned by hand with the widths used in Valores and in the range line, so
        // a change there has to be repeated here.
        m_pag.Cabecalho(
            QStringLiteral("    MODELO SÉRIE INICIAL    FINAL      QUANT.     CONTABIL       TARIFA    SEGURO"
                           " ALQ       ICMS    N.TRIB.  TX. EMB.   BALSA  PEDAGIO TAXAEMB. CANCELADAS"),
            c20);
        m_pag.Cabecalho(igual, Normal());
    }

    // Formats the value columns shared by range, subtotal and total lines, which keeps them
    // aligned. Without the rate, five blanks take the place of a space, the three-character
    // percentage and a space.
    QString Valores(const Somas& s, bool ComAliquota) const
    {
        QStringList v{Dinheiro(s.Contabil, 12), Dinheiro(s.BaseTarifa, 12), Dinheiro(s.BaseSeguro, 9)};
        QString l = v.join(QLatin1Char(' '));
        l += ComAliquota ? QLatin1Char(' ') + FormatoAliquota() + QLatin1Char(' ') : QString(5, QLatin1Char(' '));
        return l
               + QStringList{Dinheiro(s.Icms, 10), Dinheiro(s.Isento, 10), Dinheiro(s.TaxaEmbarque, 8),
                             Dinheiro(s.Balsa, 8), Dinheiro(s.Pedagio, 8), Dinheiro(s.Excesso, 8)}
                     .join(QLatin1Char(' '));
    }

    QString FormatoAliquota() const { return FormatPercentRmd(m_aliquota); }

    static QString FormatPercentRmd(Currency Taxa);

    // Opens the job and then starts the pages, as the heading needs both the job and the final
    // number. A checked type without ranges prints a notice and adds nothing to the total.
    void Imprimir()
    {
        AbrirTrabalho(m_job, QStringLiteral("RMD - Resumo do Movimento Diário"));
        m_pag.Iniciar();
        const TextJobStyle c17 = Condensado(17), c20 = Condensado(20);
        const QString traco(80, QLatin1Char('-')), igual(80, QLatin1Char('='));
        Somas total;
        const std::pair<bool, const char*> tipos[] = {{m_p.Municipal, "M U N I C I P A L  -  I S E N T O"},
                                                      {m_p.Estadual, "E S T A D U A L"},
                                                      {m_p.Federal, "F E D E R A L"}};
        // The line type indexes m_tipos directly and the titles less one, so the title order must
        // follow 1 municipal, 2 state, 3 federal.
        for (int tipo = 1; tipo <= 3; ++tipo) {
            if (!tipos[tipo - 1].first)
                continue;
            m_pag.Linha(Centro(QString::fromUtf8(tipos[tipo - 1].second), 80), Negrito());
            m_pag.Linha(traco, Normal());
            const Tipo& t = m_tipos[tipo];
            for (const Faixa& f : t.Faixas) {
                Seguir();
                // Wrapping the range in Somas lets it go through the same Valores as the totals.
                Somas s;
                s.Somar(f);
                m_pag.Linha(QStringList{Dir(f.Modelo, 10), Dir(f.Serie, 5),
                                        f.Inicial.rightJustified(10, QLatin1Char('0')),
                                        f.Final.rightJustified(10, QLatin1Char('0')),
                                        Dir(QString::number(f.Vendidas), 6), Valores(s, true), f.Canceladas.left(10)}
                                .join(QLatin1Char(' ')),
                            c20);
                // The range line holds the first ten characters of cancelled numbers. The columns
                // before them take 46, the values 97 and a space 1, so 144 blanks put the
                // remaining ones right below.
                for (qsizetype c = 10; c < f.Canceladas.size(); c += 10)
                    m_pag.Linha(QString(144, QLatin1Char(' ')) + f.Canceladas.mid(c, 10), c20);
            }
            if (t.Subtotal.Contou) {
                m_pag.Linha(traco, Normal());
                // The label of 37, the colon and space, the quantity of 6 and one space make 46
                // characters, the column where the values of a range line begin.
                m_pag.Linha(Pontos(QStringLiteral("Sub-total"), 37) + QStringLiteral(": ")
                                + FormatInteger(t.Subtotal.Vendidas, 6) + QLatin1Char(' ') + Valores(t.Subtotal, false),
                            c20);
                // Cash adds boarding tax, ferry and toll to the accounting value. Excess baggage
                // is already inside that value and would count twice if added here.
                m_pag.Linha(Pontos(QStringLiteral("Sub-total no caixa"), 37) + QStringLiteral(": ")
                                + Dinheiro(t.Subtotal.Contabil + t.Subtotal.TaxaEmbarque + t.Subtotal.Balsa
                                               + t.Subtotal.Pedagio,
                                           19),
                            c20);
                if (tipo < 3)
                    m_pag.Linha(traco, Normal());
                total.Somar(t.Subtotal);
            } else {
                m_pag.Linha(Centro(QStringLiteral("Nenhum registro encontrado."), 80), Normal());
                m_pag.Linha(traco, Normal());
            }
        }
        m_pag.Linha(igual, Normal());
        m_pag.Linha(Pontos(QStringLiteral("Total"), 38) + QLatin1Char(' ') + FormatInteger(total.Vendidas, 6)
                        + QLatin1Char(' ') + Valores(total, false),
                    c20);
        m_pag.Linha(Pontos(QStringLiteral("Total no caixa"), 37) + QStringLiteral(": ")
                        + Dinheiro(total.Contabil + total.TaxaEmbarque + total.Balsa + total.Pedagio, 19),
                    c20);
        m_pag.Linha(igual, Normal());
        if (!m_requisitadas.isEmpty()) {
            m_pag.Linha(QStringLiteral("Requisitada(s)"), c17, 4);
            m_pag.Linha(traco, Normal());
            QString linha = QString(5, QLatin1Char(' '));
            for (qsizetype c = 0; c < m_requisitadas.size(); c += 10) {
                linha += m_requisitadas.mid(c, 10) + QStringLiteral("  ");
                // Five blanks plus 12 characters per number pass 119 at the tenth number, so ten
                // go on a line. The second test prints the last line when it holds fewer.
                if (linha.size() > 119 || c + 10 >= m_requisitadas.size()) {
                    m_pag.Linha(TrimRight(linha), c17);
                    linha = QString(5, QLatin1Char(' '));
                }
            }
            m_pag.Linha(traco, Normal());
        }
    }

    // Removes blanks at the end and keeps the indent, which QString::trimmed would remove as well.
    static QString TrimRight(const QString& t)
    {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == QLatin1Char(' '))
            --n;
        return t.left(n);
    }

    SqlConnection& m_c;
    const TRmdPassagens& m_p;
    TextJob& m_job;
    const std::function<QString(const QString&)>& m_localidade;
    const std::function<bool()>& m_continuar;
    TPaginasTexto m_pag;
    QStringList m_codigos;
    QString m_uf;
    Currency m_aliquota;
    std::vector<Passagem> m_passagens;
    // Indexed by line type from 1 to 3, so slot 0 holds nothing.
    Tipo m_tipos[4];
    // Numbers joined without a separator and printed in slices of ten characters, like the
    // cancelled ones.
    QString m_requisitadas;
    QString m_numero;
};

// Whole percentage for display: 11.8 shows as 12. The tax itself is worked out in Fechar with the
// unrounded rate.
QString Rmd::FormatPercentRmd(Currency Taxa)
{
    return FormatPercent0(Taxa.rounded(0).truncated(), 3);
}

} // namespace rmdPassagens

// The cache is held by a shared pointer, so copies of the returned function share it and it lives
// as long as the last of them. The connection is captured by reference and must outlive them.
std::function<QString(const QString&)> LocalidadesDoBanco(SqlConnection& Conexao)
{
    auto cache = std::make_shared<QHash<QString, QString>>();
    return [cache, &Conexao](const QString& codigo) {
        auto it = cache->constFind(codigo);
        // The result is stored whatever it is, so a code that yields an empty name is not queried
        // again.
        if (it == cache->constEnd())
            it = cache->insert(codigo,
                               KyScalar(Conexao,
                                        QStringLiteral("SELECT Localidade.Nome FROM Seccionamento JOIN Localidade"
                                                       " ON Localidade.Id = Seccionamento.Localidade_Id"
                                                       " WHERE Seccionamento.Codigo = :Codigo"),
                                        {{"Codigo", codigo}})
                                   .toString());
        return *it;
    };
}

// Creates the run object and handles its failures. The caller gets the original exception, be it a
// cancel, a repeated number or a database error.
TRmdImpresso ImprimirRmdPassagens(SqlConnection& Conexao, const TRmdPassagens& Param, TextJob& Job,
                                  const std::function<QString(const QString&)>& Localidade,
                                  const std::function<void(const QString& Texto)>& Registrar,
                                  const std::function<bool()>& Continuar)
{
    rmdPassagens::Rmd rmd(Conexao, Param, Job, Localidade, Continuar);
    try {
        return rmd.Executar(Registrar);
    } catch (...) {
        // The job is opened late, in Imprimir, so an error while reading, grouping or stamping
        // arrives here with a job this run has not opened yet.
        if (Job.isOpen())
            Job.abort();
        throw;
    }
}
