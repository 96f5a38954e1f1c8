/*
 * Assembles two report statements out of shared pieces of SQL: the common columns, the optional
 * joins, the period test and the parameter filter. Each statement has one template, filled once
 * for the sold rows and once for the cancelled ones, and the choice in the parameters decides
 * which of the two are kept. The values travel apart from the text, in the SqlBinds the caller
 * passes, so text and binds of the same call belong together. The table is laid out by the
 * matching Preparar function and then filled row by row, fields and columns being paired by name;
 * an alias renamed on one side only leaves its field unfilled.
 */
#include "EmbarqueSeguroViagem.h"

#include "DataSet.h"
#include "Field.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"

namespace {

// The issuing agency: the ticket's agency for a tele-sale recorded at "9993", else its issuing
// code.
const char* const SqlAgenciaEmissora =
    "IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15', Passagem.Agencia, Passagem.CodAgExt)";

// Only the wording for 'S' differs between the two reports, hence the parameter. It is read as
// UTF-8 because the labels passed carry accents. A null SitBilh matches no WHEN and so comes out
// as 'Desconhecido'.
QString situacaoPassagem(const char* Substituida)
{
    return QStringLiteral("CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADO'"
                          " WHEN 'D' THEN 'DEVOLVIDO' WHEN 'S' THEN '%1' WHEN 'E' THEN 'EMITIDO'"
                          " ELSE 'Desconhecido' END")
        .arg(QString::fromUtf8(Substituida));
}

// Code, " - ", name in upper case.
QString codigoNome(const QString& Codigo, const QString& Nome)
{
    // CONCAT gives null as soon as one part is null, so a missing name is turned into empty text
    // and the code still shows: code 12 without a name gives "12 - ". A null code still makes the
    // whole text null.
    return QStringLiteral("CONCAT(%1, ' - ', UPPER(IFNULL(%2, '')))").arg(Codigo, Nome);
}

// What both statements read beside the ticket: the operating company, the issuing agency's poles
// and CEEM, the line and its granting authority.
QString juncoesOpcionais()
{
    // Every join here is a LEFT one, so a ticket without a registered operator, pole or line stays
    // in the report. The text starts with a line break because the templates put it straight after
    // a join condition, and it relies on Passagem and Seccionamento being joined before it.
    return QStringLiteral(R"(
          LEFT JOIN PessoaEmpresa Operadora ON Operadora.Codigo = TRIM(Passagem.Empresa)
          LEFT JOIN Pessoa PessoaOperadora ON PessoaOperadora.Id = Operadora.Pessoa_Id
          LEFT JOIN PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
          LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
          LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
          LEFT JOIN Linha ON Linha.Codigo = Passagem.CodLin
          LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id)");
}

// The function's text is coercible like the empty text beside it, each of its own collation, which
// would leave the line's column of none and the union of both branches refused: it is named.
QString colunasComuns()
{
    // A line code absent from Linha falls back to the ticket's own, so the column still shows a
    // code. The last column reads Seccionamento, which each template joins on the issuing agency's
    // code.
    return QStringLiteral(R"(
               %1 AS CodigoNomeDaOperadora,
               IFNULL(CEEM.Descricao, '') AS NomeCeem,
               CONCAT(IFNULL(Linha.Codigo, Passagem.CodLin), ' - ',
                      IFNULL(Func_LinhaDescricao(Passagem.CodLin) COLLATE utf8mb4_unicode_ci, ''))
                   AS CodigoDescricaoDaLinha,
               UPPER(PoderConcedente.Descricao) AS OrgaoReguladorDaLinha,
               %2 AS CodigoNomeDaAgencia)")
        .arg(codigoNome(QStringLiteral("TRIM(Passagem.Empresa)"), QStringLiteral("PessoaOperadora.Nome")),
             codigoNome(QStringLiteral("Seccionamento.Codigo"), QStringLiteral("Seccionamento.Nome")));
}

// The branches the choice keeps, one after the other, in the statement's order.
QString juntar(const TParametrosEmbarqueSeguro& P, const QString& Vendidos, const QString& Cancelados,
               const QString& Ordem)
{
    using S = TParametrosEmbarqueSeguro::Situacao;
    // Whatever is neither Vendidos nor Cancelados takes both branches. The ORDER BY stands after
    // the last SELECT and so sorts the whole union; it must therefore name output columns, not
    // columns of the tables.
    QString sql = P.Filtro == S::Vendidos     ? Vendidos
                  : P.Filtro == S::Cancelados ? Cancelados
                                              : Vendidos + QStringLiteral("\n UNION ALL\n") + Cancelados;
    return sql + QStringLiteral("\n ORDER BY ") + Ordem;
}

// Called once per statement even when both branches are used: the placeholders are named, so one
// value serves each place its name appears. The time of day is dropped so that the bounds are
// whole days.
void periodo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    Binds.push_back({"DataInicial", P.DataInicial.datePart(), ftDate});
    Binds.push_back({"DataFinal", P.DataFinal.datePart(), ftDate});
}

// Registered from the first day's start to before the day after the last.
QString noPeriodo(const QString& Coluna)
{
    // The open upper bound keeps the whole last day: with DataFinal 2024-01-31 the test is "<
    // 2024-02-01", which takes in 23:59:59 of the 31st, where "<= :DataFinal" would stop at its
    // midnight. The column stands bare, outside any function, so an index on it can be used.
    return QStringLiteral("%1 >= :DataInicial AND %1 < DATE_ADD(:DataFinal, INTERVAL 1 DAY)").arg(Coluna);
}

} // namespace

// Appends to Binds the values its text refers to, without clearing what is there. The conditions
// use the names Passagem, Linha and Seccionamento, so a statement taking this filter must join its
// tables under them. The company is compared with Passagem.Codigo, while the operator shown in the
// reports comes from Passagem.Empresa.
QString FiltroEmbarqueSeguro(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    QString poder;
    // Zero means no granting authority was chosen: nothing is bound and the condition stays empty.
    // Once set, it also drops the tickets whose line is not registered, as the LEFT JOIN leaves
    // their PoderConcedente_Id null.
    if (P.PoderConcedente_Id != 0) {
        Binds.push_back({"PoderConcedente_Id", P.PoderConcedente_Id});
        poder = QStringLiteral("Linha.PoderConcedente_Id = :PoderConcedente_Id");
    }
    return JuntarCondicoes({
        CondicaoCodigo(QStringLiteral("Passagem.CodLin"), P.Linha_Codigo, "Linha_Codigo", Binds),
        CondicaoCodigo(QStringLiteral("Passagem.Codigo"), P.Empresa_Codigo, "Empresa_Codigo", Binds),
        poder,
        CondicaoAgencia(P.Agencia_Codigo, P.Agencias, Binds),
        CondicaoLinhasLista(P.Linhas, Binds),
    });
}

// The sizes given here are also the lengths to which AcrescentarResultado cuts the text, so a
// narrower field shortens the data and not just its display.
void PrepararTicketEmbarque(TKyClientDataSet& Demo)
{
    Demo.Criar({{"CodigoNomeDaAgencia", ftString, 75, "Agência emitente", 35},
                {"CodigoNomeDaOperadora", ftString, 85, "Operadora", 70},
                {"BilheteNumeroDaTaxa", ftString, 20, "Número da taxa", 18},
                {"TipoTarifaDaTaxa", ftString, 35, "Tipo de tarifa", 20},
                {"SituacaoDaTaxa", ftString, 15, "Situação da taxa", 15},
                {"EmpresaDoVoucher", ftString, 5, "Empresa", 10},
                {"ModeloDoVoucher", ftString, 10, "Modelo", 10},
                {"SerieDoVoucher", ftString, 5, "Série", 10},
                {"NumeroDoVoucher", ftString, 10, "Bilhete", 12},
                {"SituacaoDoVoucher", ftString, 15, "Situação", 15},
                {"DataHoraDeVendaDoVoucher", ftDateTime, 0, "Venda", 20},
                {"CodigoNomeDoEmbarque", ftString, 75, "Embarque", 35},
                {"CodigoNomeDoDesembarque", ftString, 75, "Desembarque", 35},
                {"NomeCeem", ftString, 75, "CEEM", 35},
                {"CodigoDescricaoDaLinha", ftString, 75, "Linha", 45},
                {"OrgaoReguladorDaLinha", ftString, 25, "Órgão regulador", 15},
                {"DataHoraTicket", ftDate, 0, "Data hora ticket", 20}});
    // In this format "nn" stands for the minutes, since "mm" is the month.
    Demo.FieldByName("DataHoraDeVendaDoVoucher").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
}

QString SqlTicketEmbarque(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    const QString filtro = FiltroEmbarqueSeguro(P, Binds);
    periodo(P, Binds);
    // Agency, boarding and alighting sections are inner joins, so a ticket with any of these codes
    // unregistered does not appear. A sale without an hour is taken as made at 00:00:00, because
    // TIMESTAMP with a null time would give null.
    const QString ramo = QStringLiteral(R"(
        SELECT %1,
               Bilhete.Numero AS BilheteNumeroDaTaxa,
               Tipo_Tarifa.Nome AS TipoTarifaDaTaxa,
               '%2' AS SituacaoDaTaxa,
               Passagem.Codigo AS EmpresaDoVoucher,
               TRIM(Passagem.Modelo) AS ModeloDoVoucher,
               TRIM(Passagem.Serie) AS SerieDoVoucher,
               Passagem.Bilhete AS NumeroDoVoucher,
               %3 AS SituacaoDoVoucher,
               TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00:00')) AS DataHoraDeVendaDoVoucher,
               %4 AS CodigoNomeDoEmbarque,
               %5 AS CodigoNomeDoDesembarque,
               Embarque.Data_Hora_Registro AS DataHoraTicket
          FROM Embarque_Eletronico.Embarque Embarque
          JOIN RoDaz.MVDQA50 Passagem ON Passagem.Id = Embarque.Id_Passagem
          JOIN Embarque_Eletronico.Bilhete Bilhete ON Bilhete.Id = Embarque.Id_Bilhete
          JOIN Embarque_Eletronico.Taxa Taxa ON Taxa.Id = Embarque.Id_Taxa
          JOIN Embarque_Eletronico.Tipo_Tarifa Tipo_Tarifa ON Tipo_Tarifa.Id = Taxa.Id_Tipo_Tarifa
          JOIN Seccionamento ON Seccionamento.Codigo = %6
          JOIN Seccionamento SecEmbarque ON SecEmbarque.Codigo = Passagem.CodEmb
          JOIN Seccionamento SecDesembarque ON SecDesembarque.Codigo = Passagem.Desemb%7
         WHERE Embarque.Status = '%8' AND %9%10)");
    // Status selects the rows and Situacao is the label shown for them. All ten texts go in
    // through a single arg call, which leaves inserted text unscanned for placeholders and reads
    // %10 as the tenth; the order of the arguments must follow the numbers in the template.
    const auto umRamo = [&](const char* Status, const char* Situacao) {
        return ramo.arg(colunasComuns(), QString::fromLatin1(Situacao), situacaoPassagem("SUBSTITUIÇÃO"),
                        codigoNome(QStringLiteral("SecEmbarque.Codigo"), QStringLiteral("SecEmbarque.Nome")),
                        codigoNome(QStringLiteral("SecDesembarque.Codigo"), QStringLiteral("SecDesembarque.Nome")),
                        QString::fromLatin1(SqlAgenciaEmissora), juncoesOpcionais(), QString::fromLatin1(Status),
                        noPeriodo(QStringLiteral("Embarque.Data_Hora_Registro")), filtro);
    };
    // Descending order puts 'VENDIDO' before 'CANCELADO' within each agency.
    return juntar(P, umRamo("Normal", "VENDIDO"), umRamo("Cancelado", "CANCELADO"),
                  QStringLiteral("CodigoNomeDaAgencia, SituacaoDaTaxa DESC, DataHoraDeVendaDoVoucher"));
}

void PrepararSeguroViagem(TKyClientDataSet& Demo)
{
    Demo.Criar({{"Seguradora", ftString, 35, "Seguradora", 35},
                {"CodigoNomeDaOperadora", ftString, 85, "Operadora", 70},
                {"Tipo_Seguro", ftString, 35, "Tipo de seguro", 20},
                {"NumeroDaPassagem", ftString, 14, "Número da passagem", 18},
                {"NumeroDoCertificado", ftString, 20, "Bilhete/Certificado", 20},
                {"NumeroDaSerie", ftString, 10, "Série", 10},
                {"NumeroDaSorte", ftString, 10, "Número da sorte", 15},
                {"ValorDoSeguro", ftCurrency, 0, "Valor do seguro", 14},
                {"KmDoSeguro", ftCurrency, 0, "KM do seguro", 14},
                {"NumeroDoVoucher", ftString, 14, "Número do Voucher", 18},
                {"DataHoraDeVenda", ftDateTime, 0, "Emissão", 20},
                {"StatusDaPassagem", ftString, 15, "Situação", 15},
                {"CodigoNomeDaOrigem", ftString, 75, "Origem", 35},
                {"CodigoNomeDoDestino", ftString, 75, "Destino", 35},
                {"NomeCeem", ftString, 75, "Ceem", 35},
                {"CodigoDescricaoDaLinha", ftString, 75, "Linha", 45},
                {"OrgaoReguladorDaLinha", ftString, 25, "Órgão regulador", 15},
                {"CodigoNomeDaAgencia", ftString, 75, "Agência emitente", 35},
                {"nome_agente", ftString, 60, "Agente", 35},
                {"CodigoDoBilheteiro", ftString, 15, "Bilheteiro", 10},
                {"CanalDeVenda", ftString, 15, "Canal de venda", 15},
                {"SituacaoDoVoucher", ftString, 30, "Situação do voucher", 20}});
    // The distance is held as currency too, so both fields share the format with thousands groups
    // and two decimals.
    for (const char* f : {"ValorDoSeguro", "KmDoSeguro"})
        Demo.FieldByName(f).setDisplayFormat(QStringLiteral("#,##0.00"));
    Demo.FieldByName("DataHoraDeVenda").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
}

QString SqlSeguroViagem(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    const QString filtro = FiltroEmbarqueSeguro(P, Binds);
    periodo(P, Binds);
    // The CASE tests the locality first because two sections of one locality also share its state
    // and would otherwise come out as 'INTERMUNICIPAL'. The main ticket is taken from the type 11
    // link with the lowest Id; LIMIT 1 keeps the subquery to the single value it may return, and
    // zeros stand in when there is no link. A policy without a certificate shows its own Bilhete
    // instead.
    const QString ramo = QStringLiteral(R"(
        SELECT %1,
               SeguroViagemPassagem.Seguradora,
               CASE WHEN Origem.Localidade_Id = Destino.Localidade_Id THEN 'MUNICIPAL'
                    WHEN LocalidadeOrigem.UF_Id = LocalidadeDestino.UF_Id THEN 'INTERMUNICIPAL'
                    ELSE 'INTERESTADUAL' END AS Tipo_Seguro,
               IFNULL((SELECT Principal.Bilhete
                         FROM PassagemVinculo
                         JOIN RoDaz.MVDQA50 Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal
                        WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 11
                        ORDER BY PassagemVinculo.Id
                        LIMIT 1), '0000000000') AS NumeroDaPassagem,
               IFNULL(SeguroViagemCertificado.Certificado, SeguroViagemPassagem.Bilhete) AS NumeroDoCertificado,
               IFNULL(SeguroViagemCertificado.Serie, '0') AS NumeroDaSerie,
               IFNULL(SeguroViagemCertificado.NumeroSorte, '0') AS NumeroDaSorte,
               SeguroViagemPassagem.ValorReferencia AS ValorDoSeguro,
               SeguroViagemPassagem.KmReferencia AS KmDoSeguro,
               Passagem.Bilhete AS NumeroDoVoucher,
               TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00:00')) AS DataHoraDeVenda,
               '%2' AS StatusDaPassagem,
               %3 AS CodigoNomeDaOrigem,
               %4 AS CodigoNomeDoDestino,
               Agente.Nome AS nome_agente,
               Passagem.Operador AS CodigoDoBilheteiro,
               SeguroViagemPassagem.CanalVenda AS CanalDeVenda,
               %5 AS SituacaoDoVoucher
          FROM %6
          JOIN RoDaz.MVDQA50 Passagem ON Passagem.Id = SeguroViagemPassagem.Passagem_Id
          JOIN Seccionamento ON Seccionamento.Codigo = %7
          JOIN Seccionamento Origem ON Origem.Codigo = Passagem.CodOrig
          JOIN Localidade LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
          JOIN UF UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          JOIN Seccionamento Destino ON Destino.Codigo = Passagem.CodDes
          JOIN Localidade LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
          JOIN UF UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          LEFT JOIN SeguroViagemCertificado
                 ON SeguroViagemCertificado.Id = SeguroViagemPassagem.SeguroViagemCertificado_Id
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.CodigoZVD = Passagem.Operador
          LEFT JOIN Pessoa Agente ON Agente.Id = PessoaFuncionario.Pessoa_Id%8
         WHERE %9%10)");
    // A policy cancelled more than once in the period is listed once.
    const QString cancelados = QStringLiteral("SeguroViagemPassagem.Id IN (SELECT Cancelamento.SeguroViagemPassagem_Id"
                                              " FROM SeguroViagemPassagemCancelamento Cancelamento WHERE %1)")
                                   .arg(noPeriodo(QStringLiteral("Cancelamento.DataHoraRegistro")));
    // Takes the whole period condition, since the branches date their rows differently: sales by
    // the policy's registration, cancellations by that of the cancellation. A policy registered on
    // 10 January and cancelled on 3 February is VENDIDO in January's report, CANCELADO in
    // February's, and has one row of each in a report over both months.
    const auto umRamo = [&](const char* Situacao, const QString& Periodo) {
        return ramo.arg(colunasComuns(), QString::fromLatin1(Situacao),
                        codigoNome(QStringLiteral("Origem.Codigo"), QStringLiteral("Origem.Nome")),
                        codigoNome(QStringLiteral("Destino.Codigo"), QStringLiteral("Destino.Nome")),
                        situacaoPassagem("SUBSTITUÍDO"), QStringLiteral("SeguroViagemPassagem"),
                        QString::fromLatin1(SqlAgenciaEmissora), juncoesOpcionais(), Periodo, filtro);
    };
    return juntar(P, umRamo("VENDIDO", noPeriodo(QStringLiteral("SeguroViagemPassagem.DataHoraRegistro"))),
                  umRamo("CANCELADO", cancelados), QStringLiteral("StatusDaPassagem DESC, DataHoraDeVenda"));
}

// Copies the row Linha stands on and does not move it, so the caller advances the query. Demo must
// already have its fields, made by one of the Preparar functions.
void AcrescentarResultado(TKyClientDataSet& Demo, const DataSet& Linha)
{
    Demo.Append();
    // The loop runs over the result's fields, so a query column without a field of that name is
    // ignored.
    for (const auto& f : Demo.Fields()) {
        const Field* origem = Linha.FindField(f->FieldName());
        // A missing or null column is skipped, which leaves the field as Append made it.
        if (!origem || origem->IsNull())
            continue;
        // Picked by name because its column brings a full moment for a date field: 2024-03-05
        // 14:20 is kept as 2024-03-05. Other dates go through the last branch unchanged.
        if (f->FieldName() == QLatin1String("DataHoraTicket"))
            f->setValue(Variant(origem->AsDateTime().datePart()));
        else if (f->DataType() == ftString)
            f->setValue(origem->AsString().left(f->Size()));
        else
            f->setValue(origem->Value());
    }
    Demo.Post();
}
