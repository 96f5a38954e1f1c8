/*
 * Turns the tickets issued against passes into a flat list of report rows: a heading for each
 * institution, its tickets, a count row, and a total row or a blank one. The query sorts by
 * institution, beneficiary and date, and a single pass over it detects the group changes and
 * compares each ticket with the one before it. The kind of row travels in the hidden field Quebra,
 * which the drawing rule at the end reads back together with the repeat mark and the itinerary
 * text. Rows are gathered in a vector and reach the dataset only when all of them are ready.
 */
#include "RelPassePorViagem.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "RecalculoTarifa.h"
#include "SqlConnection.h"

#include <vector>

namespace {

// The order of the fields must follow ColunaPassePorViagem, since rows are filled through its
// indexes. Entries marked coOculto are there for the code and are not meant to be seen.
const std::vector<TKyCampoMemoria>& camposPassePorViagem()
{
    static const std::vector<TKyCampoMemoria> c{
        {"Quebra", ftInteger, 0, nullptr, 0, coOculto},
        {"Duplicado", ftInteger, 0, nullptr, 0, coOculto},
        {"Descricao", ftString, 60, "Descrição", 60},
        {"Beneficiario_Documento", ftString, 18, "Documento", 15},
        {"Beneficiario_PasseNumero", ftString, 10, "Nº do passe", 10},
        {"Beneficiario_PasseTipo", ftString, 10, "Tipo do passe", 10},
        {"Passagem_DataVenda", ftDate, 0, "Data da venda", 10},
        {"Passagem_DataViagem", ftDate, 0, "Data da viagem", 10},
        {"Embarque_Descricao", ftString, 30, nullptr, 0, coOculto},
        {"Desembarque_Descricao", ftString, 30, nullptr, 0, coOculto},
        {"Itinerario", ftString, 60, "Itinerário", 60},
        {"Passagem", ftString, 40, "Passagem", 40},
        {"Total", ftCurrency, 0, "Total", 10},
    };
    return c;
}

void formatarPassePorViagem(TKyClientDataSet& d)
{
    SetFieldDisplay(d, QStringLiteral("Total"), QStringLiteral("Total"), 10, FmtNumber2);
}

// Indexes into a row vector, in the order of camposPassePorViagem. pvColunas stays last: it is the
// number of columns, 13, and so the width of each new row.
enum ColunaPassePorViagem {
    pvQuebra,
    pvDuplicado,
    pvDescricao,
    pvDocumento,
    pvPasseNumero,
    pvPasseTipo,
    pvDataVenda,
    pvDataViagem,
    pvEmbarque,
    pvDesembarque,
    pvItinerario,
    pvPassagem,
    pvTotal,
    pvColunas
};

} // namespace

void PrepararPassePorViagem(TKyClientDataSet& d)
{
    d.Criar(camposPassePorViagem());
    formatarPassePorViagem(d);
}

int GerarPassePorViagem(TKyClientDataSet& d, SqlConnection& Conexao, const TParametrosPassePorViagem& P,
                        TRecalculoTarifa* Recalculo)
{
    // Clears the result first, so any exception from the query or the valuation leaves it empty
    // but with its columns.
    PrepararPassePorViagem(d);
    // Any value other than 1 searches by sale date. The chosen column is used in both the period
    // condition and the sort.
    const QString data = P.TipoData == 1 ? QStringLiteral("Passagem.Viagem") : QStringLiteral("Passagem.Venda");
    SqlBinds b{{"DataInicial", P.DataInicial.datePart(), ftDate}, {"DataFinal", P.DataFinal.datePart(), ftDate}};
    QString filtro;
    // The ids reach the statement as numbers; a text that is none finds nobody.
    const auto id = [&](const QString& texto, const char* nome, const char* coluna) {
        if (texto.trimmed().isEmpty())
            return;
        // The whole trimmed text has to be a number: " 12 " binds 12, while "12x" fails the
        // conversion and binds -1. The condition is added in both cases, so a mistyped id does not
        // widen the search to everyone.
        bool numero = false;
        const int v = texto.trimmed().toInt(&numero);
        filtro += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(coluna), QLatin1String(nome));
        b.push_back({nome, numero ? Variant(v) : Variant(-1)});
    };
    id(P.Instituicao_Id, "Instituicao_Id", "Instituicao.Id");
    id(P.Beneficiario_Id, "Beneficiario_Id", "Beneficiario.Id");
    if (!P.TipoPasse.isEmpty() && P.TipoPasse != QStringLiteral("Todos")) {
        filtro += QStringLiteral(" AND PessoaPasse.Tipo = :TipoPasse");
        b.push_back({"TipoPasse", P.TipoPasse});
    }
    // %1 is the date column, in two places, and %2 the optional conditions. Tickets without a
    // travel date are left out even when the period is one of sale dates. The person tables are
    // outer joins, so a beneficiary with no CPF or CNPJ is kept and shows the asterisk text. The
    // sort is part of the logic: the loop below needs each institution's rows together and each
    // beneficiary's tickets side by side.
    const QString sql = QStringLiteral(R"(
    SELECT Instituicao.Nome AS Instituicao_Nome, Beneficiario.Nome AS Beneficiario_Nome,
           COALESCE(IF(Beneficiario.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ), '*** ****** ***')
               AS Beneficiario_Documento,
           PessoaPasse.Numero AS Beneficiario_PasseNumero, PessoaPasse.Tipo AS Beneficiario_PasseTipo,
           Passagem.CodLin AS Passagem_Linha_Codigo, Passagem.Saida AS Passagem_DataSaida,
           Passagem.HorInic AS Passagem_HoraSaida,
           CASE Passagem.Sentido WHEN '1' THEN 'Ida' WHEN '2' THEN 'Volta' ELSE Passagem.Sentido END
               AS Passagem_Sentido,
           Passagem.Venda AS Passagem_DataVenda, Passagem.Viagem AS Passagem_DataViagem,
           Passagem.Categ AS Passagem_CategoriaZVD, Passagem.CodOrig AS Passagem_Origem_Codigo,
           Passagem.CodDes AS Passagem_Destino_Codigo,
           SeccEmbarque.Codigo AS Passagem_Embarque_Codigo, SeccEmbarque.Nome AS Passagem_Embarque_Nome,
           SeccDesembarque.Codigo AS Passagem_Desembarque_Codigo, SeccDesembarque.Nome AS Passagem_Desembarque_Nome,
           CONCAT(Passagem.Codigo, ' | ', TRIM(Passagem.Modelo), ' | ', TRIM(Passagem.Serie), ' | ', Passagem.Bilhete)
               AS Passagem_Bilhete
      FROM RoDaz.MVDQA50 AS Passagem
      JOIN PessoaPassePassagem ON PessoaPassePassagem.MVDQA50_Id = Passagem.Id
      JOIN PessoaPasse ON PessoaPasse.Id = PessoaPassePassagem.PessoaPasse_Id
      JOIN Pessoa AS Instituicao ON Instituicao.Id = PessoaPasse.Pessoa_Id_Instituicao
      JOIN Pessoa AS Beneficiario ON Beneficiario.Id = PessoaPasse.Pessoa_Id_Beneficiario
      LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Beneficiario.Id
      LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Beneficiario.Id
      JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = COALESCE(Passagem.CodEmb, Passagem.CodOrig)
      JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = COALESCE(Passagem.Desemb, Passagem.CodDes)
     WHERE PessoaPasse.Confirmado = 1 AND %1 BETWEEN :DataInicial AND :DataFinal AND Passagem.Viagem IS NOT NULL%2
     ORDER BY Instituicao.Nome, Beneficiario.Nome, %1)")
                            .arg(data, filtro);
    const auto q = KyOpenQuery(Conexao, sql, b);
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));

    std::vector<std::vector<Variant>> linhas;
    // Appends a row of null cells and returns a reference to it. The next call may move the
    // vector's storage, so a reference must not be used after another row has been added.
    const auto nova = [&]() -> std::vector<Variant>& { return linhas.emplace_back(pvColunas, Variant()); };
    const auto texto = [](const QString& t, int tamanho) { return Variant(t.left(tamanho)); };
    QString instituicao, beneficiario;
    bool primeira = true, houveInstituicao = false;
    TDateTime viagemAnterior;
    int quantidade = 0, passagens = 0;
    Currency total;
    // Ends the current group. Two tickets of 10.00 and 15.50 give a count row with 2 and then a
    // TOTAL row with 25.50. When the total is zero, a blank row separates the group from the next
    // one instead, but not after the last group. On the first ticket no group exists yet, so
    // nothing is written.
    const auto fecharInstituicao = [&](bool ultima) {
        if (houveInstituicao && (!ultima || quantidade > 0)) {
            auto& r = nova();
            r[pvQuebra] = 2;
            r[pvDescricao] = texto(QStringLiteral("QUANTIDADE DE PASSAGENS: ") + QString::number(quantidade), 60);
        }
        // Quebra stays null on this row; AparenciaPassePorViagem knows it by the text TOTAL in the
        // itinerary.
        if (total > Currency()) {
            auto& r = nova();
            r[pvItinerario] = QStringLiteral("TOTAL");
            r[pvTotal] = total;
        } else if (!ultima && !primeira) {
            nova();
        }
    };
    for (; !q->Eof(); q->Next()) {
        const QString nome = q->FieldByName("Instituicao_Nome").AsString();
        // The test of primeira opens a heading for the first ticket even if its institution name
        // is empty and so equals the initial value.
        if (primeira || nome != instituicao) {
            // Must come before the resets below, because it writes out the sum and the count of
            // the group that is ending.
            fecharInstituicao(false);
            auto& r = nova();
            r[pvQuebra] = 1;
            r[pvDescricao] = texto(nome, 60);
            total = Currency();
            quantidade = 0;
            instituicao = nome;
            houveInstituicao = true;
        }
        primeira = false;
        const QString embarque = q->FieldByName("Passagem_Embarque_Codigo").AsString() + u' '
                                 + q->FieldByName("Passagem_Embarque_Nome").AsString();
        const QString desembarque = q->FieldByName("Passagem_Desembarque_Codigo").AsString() + u' '
                                    + q->FieldByName("Passagem_Desembarque_Nome").AsString();
        const QString pessoa = q->FieldByName("Beneficiario_Nome").AsString();
        const TDateTime viagem = q->FieldByName("Passagem_DataViagem").AsDateTime();
        auto& r = nova();
        r[pvQuebra] = 0;
        r[pvDescricao] = texto(QStringLiteral("     ") + pessoa, 60);
        r[pvDocumento] = texto(q->FieldByName("Beneficiario_Documento").AsString(), 18);
        r[pvPasseNumero] = texto(q->FieldByName("Beneficiario_PasseNumero").AsString(), 10);
        r[pvPasseTipo] = texto(q->FieldByName("Beneficiario_PasseTipo").AsString(), 10);
        r[pvDataVenda] = q->FieldByName("Passagem_DataVenda").Value();
        r[pvDataViagem] = q->FieldByName("Passagem_DataViagem").Value();
        r[pvEmbarque] = texto(embarque, 30);
        r[pvDesembarque] = texto(desembarque, 30);
        // Each stop is cut to 30 characters and the whole to 60. With two full names, 30 + 3 + 30
        // makes 63, so the alighting stop loses its last 3.
        r[pvItinerario] = texto(embarque.left(30) + QStringLiteral(" x ") + desembarque.left(30), 60);
        r[pvPassagem] = texto(q->FieldByName("Passagem_Bilhete").AsString(), 40);
        // The mark compares with the ticket row just before, across institutions too.
        if (passagens == 0 || pessoa != beneficiario)
            r[pvDuplicado] = 0;
        else if (viagem == viagemAnterior)
            r[pvDuplicado] = 1;
        // Kept for the next ticket's comparison, so they are updated only after the mark is set.
        // Three tickets of one person, travelling on days 10, 10 and 12, get the marks 0, 1 and
        // null; a change of person starts again at 0.
        beneficiario = pessoa;
        viagemAnterior = viagem;
        // Stays zero when no recalculation object is given, which also keeps the group's total at
        // zero and its TOTAL row out of the list.
        Currency valor;
        if (Recalculo)
            valor = Recalculo->ValorComDesconto(
                {.Trecho = {.Linha = q->FieldByName("Passagem_Linha_Codigo").AsString(),
                            .Origem = q->FieldByName("Passagem_Origem_Codigo").AsString(),
                            .Destino = q->FieldByName("Passagem_Destino_Codigo").AsString(),
                            .Embarque = q->FieldByName("Passagem_Embarque_Codigo").AsString(),
                            .Desembarque = q->FieldByName("Passagem_Desembarque_Codigo").AsString(),
                            .Categoria = q->FieldByName("Passagem_CategoriaZVD").AsString(),
                            .Data = viagem},
                 .DataVenda = q->FieldByName("Passagem_DataVenda").AsDateTime(),
                 .DataSaida = q->FieldByName("Passagem_DataSaida").AsDateTime(),
                 .HoraSaida = q->FieldByName("Passagem_HoraSaida").AsDateTime(),
                 .Sentido = q->FieldByName("Passagem_Sentido").AsString()});
        r[pvTotal] = valor;
        total += valor;
        // quantidade restarts with each institution, while passagens runs through the whole
        // report. The latter is returned, so headings, counts and blank rows are not included.
        ++quantidade;
        ++passagens;
    }
    // No change of name follows the last ticket, so its group has to be closed here.
    fecharInstituicao(true);
    // Creating the dataset again replaces the fields too, hence the format is applied a second
    // time.
    d.Criar(camposPassePorViagem(), std::move(linhas));
    formatarPassePorViagem(d);
    d.First();
    return passagens;
}

TAparenciaPassePorViagem AparenciaPassePorViagem(const Variant& Quebra, const Variant& Duplicado,
                                                 const QString& Itinerario)
{
    TAparenciaPassePorViagem a;
    const bool total = TextEquals(Itinerario, QStringLiteral("TOTAL"));
    // The repeat mark is tested before the total, so it would win if a row had both. The null
    // checks matter because heading, count, total and blank rows carry no mark.
    if (!Duplicado.isNullOrUnassigned() && Duplicado.toInt() == 1) {
        a.Fundo = QColor(192, 220, 192);
        a.Texto = Qt::blue;
    } else if (total) {
        a.Texto = Qt::red;
    }
    // Headings have Quebra 1 and count rows 2, so both are bold; tickets have 0 and are not. A
    // total row has a null Quebra and becomes bold through its text.
    a.Negrito = total || (!Quebra.isNullOrUnassigned() && Quebra.toInt() > 0);
    return a;
}
