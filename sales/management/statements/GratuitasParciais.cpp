/*
 * Reports the free and partly paid tickets of a sale or trip period, with the fare paid and the
 * full fare of each. CarregarGratuitasParciais checks the parameters, reads the institution to
 * leave out, runs the statement made by SqlGratuitasParciais, then captions the fields and adds up
 * the totals. The statement grows in step with its bound values: each optional condition adds its
 * text and its binds together, and condicaoTipos does so for the ticket kinds.
 * SqlGratuitasParciais checks nothing itself and relies on VerificarParametrosGratuitasParciais
 * having passed.
 */
#include "GratuitasParciais.h"

#include "ChavePassagem.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "Variant.h"

#include <QStringList>

namespace gratuitasParciais {

// The enum type picks the overload and so the array: the same number means one kind in Gratuitas
// and another in Parciais.
bool marcada(const TParametrosGratuitasParciais& P, TGratuita G)
{
    return P.Gratuitas[static_cast<std::size_t>(G)];
}

bool marcada(const TParametrosGratuitasParciais& P, TParcial T)
{
    return P.Parciais[static_cast<std::size_t>(T)];
}

// A zero date is how an empty date parameter is recognised throughout these functions.
bool preenchida(TDateTime D)
{
    return !D.isZero();
}

// The type condition: the codes the boxes take whole, then the young and elderly kinds that only
// part of their boxes take.
QString condicaoTipos(const TParametrosGratuitasParciais& P, SqlBinds& Binds)
{
    using G = TGratuita;
    using T = TParcial;
    // Codes gathered here end up in one IN list. A kind that takes only part of a code must stay
    // out of it, or the list would let in the whole code.
    QList<Variant> codigos;
    // Adds all the given codes when the box is ticked; a box may stand for several codes, as the
    // military one does.
    const auto codigo = [&](bool sim, std::initializer_list<const char*> cs) {
        if (sim)
            for (const char* c : cs)
                codigos << QString::fromLatin1(c);
    };
    codigo(marcada(P, G::PasseLivre), {"05"});
    codigo(marcada(P, G::PasseDeficiente), {"06"});
    codigo(marcada(P, G::PasseCrianca), {"08"});
    codigo(marcada(P, G::PasseAuditor), {"09"});
    // Code 10 covers both young kinds, told apart by the fare. With both boxes ticked the whole
    // code goes into the list; with just one, a fare condition is added further down.
    const bool jovemGratuito = marcada(P, G::JovemGratuito), jovemParcial = marcada(P, T::Jovem);
    codigo(jovemGratuito && jovemParcial, {"10"});
    const bool idosoGratuito = marcada(P, G::IdosoGratuito), idosoParcial = marcada(P, T::Idoso),
               melhorIdade = marcada(P, T::IdosoMelhorIdade);
    // Code 11 is split among three boxes, so it is taken whole only when all three are ticked.
    codigo(idosoGratuito && idosoParcial && melhorIdade, {"11"});
    codigo(marcada(P, G::PasseMilitar), {"16", "26"});
    codigo(marcada(P, G::Cortesia), {"17"});
    codigo(marcada(P, T::Estudante), {"18"});
    codigo(marcada(P, T::DeficienteParcial), {"22"});

    // Each part is an alternative. They are joined by OR, so a ticket needs to match just one of
    // them.
    QStringList partes;
    // The list can be empty although something is ticked: JovemGratuito alone yields only the fare
    // condition below, and an empty `IN ()` would be invalid SQL.
    if (!codigos.isEmpty())
        partes << QStringLiteral("Passagem.TipoBilh IN (%1)").arg(KyBindList("TipoBilh", codigos, Binds));
    // True when exactly one of the two is ticked. Both were handled by the code list, and neither
    // needs no condition.
    if (jovemGratuito != jovemParcial)
        partes << (jovemGratuito ? QStringLiteral("(Passagem.TipoBilh = '10' AND Passagem.Tarifa = 0)")
                                 : QStringLiteral("(Passagem.TipoBilh = '10' AND Passagem.Tarifa > 0)"));
    // One or two boxes need a finer condition. Three are already in the code list, and none leaves
    // code 11 out altogether.
    const int idosos = int(idosoGratuito) + int(idosoParcial) + int(melhorIdade);
    if (idosos > 0 && idosos < 3) {
        // IFNULL keeps a null Tipo from spoiling the negated uses: NOT (NULL = 5) is null in SQL
        // and would drop the ticket, whereas NOT (0 = 5) is true.
        const QString melhor = QStringLiteral("IFNULL(Passagem.Tipo, 0) = 5");
        // Picks the fare and Tipo test for the ticked pair or single box. With a fare of 40, a
        // ticket with Tipo 5 matches IdosoMelhorIdade alone, one with a null Tipo matches Idoso
        // alone, and ticking both reduces the test to a fare above zero.
        QString c;
        if (idosoGratuito && idosoParcial)
            c = QStringLiteral("NOT (") + melhor + QLatin1Char(')');
        else if (idosoGratuito && melhorIdade)
            c = QStringLiteral("(Passagem.Tarifa = 0 OR (Passagem.Tarifa > 0 AND ") + melhor + QStringLiteral("))");
        else if (idosoParcial && melhorIdade)
            c = QStringLiteral("Passagem.Tarifa > 0");
        else if (idosoGratuito)
            c = QStringLiteral("Passagem.Tarifa = 0");
        else if (idosoParcial)
            c = QStringLiteral("Passagem.Tarifa > 0 AND NOT (") + melhor + QLatin1Char(')');
        else
            c = QStringLiteral("Passagem.Tarifa > 0 AND ") + melhor;
        // The test is tied to code 11 inside its own brackets, so the fare conditions cannot touch
        // tickets of other codes.
        partes << QStringLiteral("(Passagem.TipoBilh = '11' AND ") + c + QLatin1Char(')');
    }
    // The outer brackets are needed because the caller joins this with other conditions by AND,
    // which binds tighter than OR. With no part at all the text would be `()`, so at least one
    // kind must be ticked beforehand.
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// A seat held: "SL" or a number other than zero.
const char* const SPoltronaOcupada = "COALESCE(NULLIF(TRIM(Passagem.Poltrona), ''), '0') NOT IN ('0', '00')";

} // namespace gratuitasParciais

// Raises on the first rule broken: an inverted sale period, an inverted trip period, no complete
// period, no kind ticked. Only whole days are compared, so a start and an end on the same day pass
// whatever their times.
void VerificarParametrosGratuitasParciais(const TParametrosGratuitasParciais& P)
{
    using gratuitasParciais::preenchida;
    // An empty final date counts as the lowest date: a start without an end is refused.
    if (preenchida(P.VendaInicial) && P.VendaFinal.datePart() < P.VendaInicial.datePart())
        RaiseError(QStringLiteral("Período inválido para a data de venda."));
    if (preenchida(P.ViagemInicial) && P.ViagemFinal.datePart() < P.ViagemInicial.datePart())
        RaiseError(QStringLiteral("Período inválido para a data de viagem."));
    // A period counts only with both ends. An end without a start passes the tests above but does
    // not make a period: with nothing but VendaFinal filled the call is refused, while beside a
    // complete trip period that lone date is simply not used.
    const bool venda = preenchida(P.VendaInicial) && preenchida(P.VendaFinal);
    const bool viagem = preenchida(P.ViagemInicial) && preenchida(P.ViagemFinal);
    if (!venda && !viagem)
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação.\r"
                                  "É obrigatório informar um período de venda ou de viagem."));
    // One tick in either array is enough. This is what keeps condicaoTipos from producing an empty
    // condition.
    bool algum = false;
    for (bool b : P.Gratuitas)
        algum = algum || b;
    for (bool b : P.Parciais)
        algum = algum || b;
    if (!algum)
        RaiseError(QStringLiteral("É obrigatório informar pelo menos um tipo de passagem."));
}

// Builds the statement in two levels. The inner query filters the tickets and works out what one
// ticket decides, such as the kind's text, the CPF and the state line; the outer one adds what
// hangs on those results. The granting authority is filtered outside because it is the state
// line's when one was found and the ticket line's otherwise. Tickets whose line, boarding stop,
// landing stop or agency has no record are left out by the inner joins.
TSqlGratuitasParciais SqlGratuitasParciais(const TParametrosGratuitasParciais& P, int Instituicao_Ignorada)
{
    using namespace gratuitasParciais;
    // Blank text becomes null, which the conditions below read as no filter.
    const auto textoOuNulo = [](const QString& t) {
        return t.trimmed().isEmpty() ? Variant::null() : Variant(t.trimmed());
    };
    const bool venda = preenchida(P.VendaInicial) && preenchida(P.VendaFinal);
    const bool viagem = preenchida(P.ViagemInicial) && preenchida(P.ViagemFinal);
    // These values are always bound, since their placeholders stand in the statement whether or
    // not a filter was given. The two name patterns come from helpers whose escape character must
    // agree with the ESCAPE '!' of the LIKE conditions.
    SqlBinds binds{
        {"Instituicao_Ignorada", Instituicao_Ignorada},
        {"Agente", textoOuNulo(P.Agente_Codigo)},
        {"Empresa",
         P.Empresa_Codigo.trimmed().isEmpty() ? Variant::null() : Variant(ChavePassagemEmpresa(P.Empresa_Codigo))},
        {"UF", textoOuNulo(P.UF_Sigla)},
        {"NomeComecando",
         P.NomeComecando.trimmed().isEmpty() ? Variant::null() : Variant(KyLikePrefix(P.NomeComecando.trimmed()))},
        {"NomeContendo", P.NomeContendo.trimmed().isEmpty()
                             ? Variant::null()
                             : Variant(KyLikeContains(P.NomeContendo.trimmed().toUpper()))},
        {"TipoTrecho", textoOuNulo(P.TipoTrecho)},
        {"PoderConcedente", P.PoderConcedente_Id > 0 ? Variant(P.PoderConcedente_Id) : Variant::null()},
    };
    QStringList condicoes;
    // This hint fills %1, right after the alias of the ticket table, and the joined conditions
    // fill %2. Both go in through one arg call, which replaces them in a single pass, so a percent
    // sign in the inserted text is not taken for a place marker.
    QString indice;
    // The sale period comes first in the choice of index. When both periods are given, the Venda
    // index is used and the trip dates only narrow the result further.
    if (venda) {
        indice = QStringLiteral(" FORCE INDEX (Venda)");
        binds.push_back({"VendaInicial", P.VendaInicial.datePart(), ftDate});
        binds.push_back({"VendaFinal", P.VendaFinal.datePart(), ftDate});
        condicoes << QStringLiteral("Passagem.Venda BETWEEN :VendaInicial AND :VendaFinal");
    } else if (viagem) {
        indice = QStringLiteral(" FORCE INDEX (Viagem)");
    }
    // Not an else of the sale branch: with two complete periods a ticket must fall within both.
    // The ends are included.
    if (viagem) {
        binds.push_back({"ViagemInicial", P.ViagemInicial.datePart(), ftDate});
        binds.push_back({"ViagemFinal", P.ViagemFinal.datePart(), ftDate});
        condicoes << QStringLiteral("Passagem.Viagem BETWEEN :ViagemInicial AND :ViagemFinal");
    }
    // Each condition is true for every ticket when its value is null. For the stretch type,
    // boarding and landing in the same state is 'Estadual'; if either state is unknown the
    // comparison is null, IF takes its second branch and the ticket counts as 'Federal'.
    condicoes << QStringLiteral("(:Agente IS NULL OR Passagem.Operador = :Agente)")
              << QStringLiteral("(:Empresa IS NULL OR Passagem.Codigo = :Empresa)")
              << QStringLiteral("(:UF IS NULL OR UFAgencia.Sigla = :UF)")
              << QStringLiteral("(:NomeComecando IS NULL OR Passagem.NomePass LIKE :NomeComecando ESCAPE '!')")
              << QStringLiteral("(:NomeContendo IS NULL OR Passagem.NomePass LIKE :NomeContendo ESCAPE '!')")
              << QStringLiteral("(:TipoTrecho IS NULL OR IF(LocEmbarque.UF_Id = LocDesembarque.UF_Id, 'Estadual',"
                                " 'Federal') = :TipoTrecho)");
    // The two modes look at different tickets. A new emission is a VOUCHER that is neither 'C' nor
    // 'S', without a principal ticket in 'D' or 'S' linked by Tipo 3. Otherwise the ticket must be
    // 'N', 'E' or 'S', of a model not in the list, and without such a principal in 'S' or 'E'.
    // Each NOT EXISTS also lets through tickets that have no link at all.
    if (P.NovaEmissao)
        condicoes << QStringLiteral(R"(TRIM(Passagem.Modelo) = 'VOUCHER' AND Passagem.SitBilh NOT IN ('C', 'S')
           AND NOT EXISTS (SELECT 1 FROM PassagemVinculo
                             JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal
                            WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 3
                              AND Principal.SitBilh IN ('D', 'S')))");
    else
        condicoes << QStringLiteral(R"(Passagem.SitBilh IN ('N', 'E', 'S')
           AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')
           AND NOT EXISTS (SELECT 1 FROM PassagemVinculo
                             JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal
                            WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 3
                              AND Principal.SitBilh IN ('S', 'E')))");
    // Adds its own values to binds, so it has to be called before binds is moved out at the end.
    condicoes << condicaoTipos(P, binds);
    // A single agency code wins over the list, which is then not looked at. With neither, tickets
    // of every agency pass. The code is compared on the ticket, the list by the agency's record
    // Id.
    if (!P.Agencia_Codigo.trimmed().isEmpty()) {
        binds.push_back({"Agencia", P.Agencia_Codigo.trimmed()});
        condicoes << QStringLiteral("Passagem.CodAgExt = :Agencia");
    } else if (!P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << id;
        // The name given for this list differs from the one used for the ticket kinds, so the
        // placeholders of the two lists stay apart.
        condicoes << QStringLiteral("Agencia.Id IN (%1)").arg(KyBindList("Agencia_Id", ids, binds));
    }
    // The seat expression turns null and blank seats into '0', so it is never null and its
    // negation picks exactly the remaining tickets. A seat 'SL' or '12' is held; null, '', '0' and
    // '00' are not. Any other Situacao adds no condition.
    if (P.Situacao == TSituacaoEmbarque::Embarcadas)
        condicoes << QString::fromLatin1(SPoltronaOcupada);
    else if (P.Situacao == TSituacaoEmbarque::NaoEmbarcadas)
        condicoes << QStringLiteral("NOT (%1)").arg(QLatin1String(SPoltronaOcupada));

    // The ticket's columns and everything one ticket decides, then its state line's authority.
    // The prefix and the state line's name are the stored functions' own reads written in here: the
    // server caches the prefix per line and category, where a function call ran on every ticket.
    QString sql = QStringLiteral(R"(
        SELECT PoderConcedente.Descricao AS PoderConcedente_Nome, Base.TipoBilhete_Descricao,
               Base.AgenciaEmitente_Nome, Base.AgenciaEmitente_UF, Base.AgenteEmitente_Nome, Base.NomePass,
               Base.CPF, Base.Passe_Instituicao,
               (SELECT CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) FROM PoloSeccionamento
                  LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
                  LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
                 WHERE PoloSeccionamento.Seccionamento_Id = CortesiaAutorizacao.Emitente_Id
                 ORDER BY PoloSeccionamento.Id DESC LIMIT 1) AS CEEM_Descricao,
               UPPER(Area.Descricao) AS Area_Descricao, UPPER(Departamento.Descricao) AS Departamento_Descricao,
               Base.Empresa_Codigo, Base.Empresa_Nome, Base.Codigo, Base.Modelo,
               Base.Serie, Base.Bilhete, Base.Linha_Descricao, Base.Linha_Prefixo, Base.Linha_TipoTrecho,
               IF(LinhaEstadual.Id IS NULL, '',
                  CONCAT(LinhaEstadual.Codigo, ' - ', IFNULL(EstadualOrigem.Nome, ''), ' X ',
                         IFNULL(EstadualDestino.Nome, ''))) AS Linha_Estadual,
               Base.Categoria, Base.Origem_Nome, Base.Destino_Nome, Base.MesVenda, Base.DataVenda,
               Base.DataViagem, Base.HoraViagem, Base.HoraInicio, Base.Poltrona,
               Base.Tarifa + Base.Intermediacao + Base.TaxaServico - Base.Descontos AS TarifaPaga,
               IF(Base.Tarifa + Base.Intermediacao + Base.TaxaServico + Base.DescontoBeneficio + Base.Descontos = 0,
                  qbx.Func_ConsTarifaManual(Base.Id),
                  Base.Tarifa + Base.Intermediacao + Base.TaxaServico + Base.DescontoBeneficio + Base.Descontos)
                   AS TarifaReal,
               Base.Id, Base.TipoBilh
          FROM (
        SELECT Passagem.Id, Passagem.TipoBilh,
               CASE Passagem.TipoBilh
                    WHEN '01' THEN 'Normal' WHEN '07' THEN 'Normal' WHEN '02' THEN 'Requisitada' WHEN '03' THEN 'ALP'
                    WHEN '04' THEN 'Reserva' WHEN '05' THEN 'Passe livre' WHEN '06' THEN 'Passe deficiente'
                    WHEN '08' THEN 'Passe criança' WHEN '09' THEN 'Passe auditor fiscal'
                    WHEN '10' THEN IF(Passagem.Tarifa > 0, 'Jovem parcial', 'Jovem gratuito')
                    WHEN '11' THEN IF(Passagem.Tarifa > 0,
                                      IF(IFNULL(Passagem.Tipo, 0) = 5, 'Idoso melhor idade', 'Idoso parcial'),
                                      'Idoso gratuito')
                    WHEN '12' THEN 'Televenda' WHEN '13' THEN 'Excesso de bagagem' WHEN '14' THEN 'Cliente com desconto'
                    WHEN '15' THEN 'Internet' WHEN '16' THEN 'Passe militar' WHEN '26' THEN 'Passe militar'
                    WHEN '17' THEN 'Cortesia' WHEN '18' THEN 'Estudante parcial' WHEN '19' THEN 'Turismo'
                    WHEN '22' THEN 'Passe deficiente parcial' ELSE 'Desconhecido' END AS TipoBilhete_Descricao,
               CONCAT(Passagem.CodAgExt, '-', Agencia.Nome) AS AgenciaEmitente_Nome,
               UFAgencia.Sigla AS AgenciaEmitente_UF,
               IFNULL((SELECT UPPER(Pessoa.Nome) FROM PessoaFuncionario
                         JOIN Pessoa ON Pessoa.Id = PessoaFuncionario.Pessoa_Id
                        WHERE PessoaFuncionario.CodigoZVD = Passagem.Operador
                        ORDER BY PessoaFuncionario.Id LIMIT 1), 'AGENTE NÃO IDENTIFICADO') AS AgenteEmitente_Nome,
               UPPER(Passagem.NomePass) AS NomePass,
               COALESCE((SELECT PessoaFisica.CPF FROM PessoaFisica WHERE PessoaFisica.Pessoa_Id = Complemento.Pessoa_Id),
                        (SELECT PessoaFisica.CPF FROM Pessoa JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
                          WHERE Pessoa.Nome = Passagem.NomePass ORDER BY Pessoa.Id LIMIT 1)) AS CPF,
               IF(Passagem.TipoBilh = '05',
                  IFNULL((SELECT Instituicao.NomeUsual FROM Pessoa AS Beneficiario
                            JOIN PessoaPasse ON PessoaPasse.Pessoa_Id_Beneficiario = Beneficiario.Id
                            JOIN Pessoa AS Instituicao ON Instituicao.Id = PessoaPasse.Pessoa_Id_Instituicao
                           WHERE Beneficiario.Nome = Passagem.NomePass AND PessoaPasse.Confirmado = 1
                             AND PessoaPasse.Tipo = 'Normal' AND PessoaPasse.Pessoa_Id_Instituicao <> :Instituicao_Ignorada
                           ORDER BY PessoaPasse.Id LIMIT 1), 'NÃO IDENTIFICADO'), '') AS Passe_Instituicao,
               IF(Passagem.TipoBilh = '17',
                  (SELECT CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id FROM CortesiaAutorizacaoPassagem
                    WHERE CortesiaAutorizacaoPassagem.MVDQA50_Id = Passagem.Id
                    ORDER BY CortesiaAutorizacaoPassagem.Id LIMIT 1), NULL) AS Cortesia_Id,
               PessoaEmpresa.Codigo AS Empresa_Codigo,
               UPPER(IFNULL(NULLIF(EmpresaLinha.NomeUsual, ''), EmpresaLinha.Nome)) AS Empresa_Nome,
               Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete,
               CONCAT(Linha.Codigo, ' - ', IFNULL(LinhaOrigem.Nome, ''), ' X ', IFNULL(LinhaDestino.Nome, ''))
                   AS Linha_Descricao,
               (SELECT IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)
                  FROM PrefixoLinha
                  JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                  JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
                 WHERE PrefixoLinha.Linha_Id = Linha.Id AND TipoVeiculo.CategoriaZVD = Passagem.Categ
                 ORDER BY PrefixoLinha.Id LIMIT 1) AS Linha_Prefixo,
               IF(LocEmbarque.UF_Id = LocDesembarque.UF_Id, 'Estadual', 'Federal') AS Linha_TipoTrecho,
               IF(LocEmbarque.UF_Id = LocDesembarque.UF_Id,
                  (SELECT EstaduaisLinha.Linha_Id_Estadual FROM EstaduaisLinha
                    WHERE EstaduaisLinha.Linha_Id = Linha.Id
                      AND EXISTS (SELECT 1 FROM ItinerarioLinha
                                   WHERE ItinerarioLinha.Linha_Id = EstaduaisLinha.Linha_Id_Estadual
                                     AND ((ItinerarioLinha.SeccionamentoInicial_Id = Embarque.Id
                                           AND ItinerarioLinha.SeccionamentoFinal_Id = Desembarque.Id)
                                       OR (ItinerarioLinha.SeccionamentoInicial_Id = Desembarque.Id
                                           AND ItinerarioLinha.SeccionamentoFinal_Id = Embarque.Id)))
                    ORDER BY EstaduaisLinha.Id LIMIT 1), NULL) AS LinhaEstadual_Id,
               Linha.PoderConcedente_Id AS PoderLinha_Id,
               Passagem.Categ AS Categoria, Embarque.Nome AS Origem_Nome, Desembarque.Nome AS Destino_Nome,
               ELT(MONTH(Passagem.Venda), 'JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                   'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO') AS MesVenda,
               Passagem.Venda AS DataVenda, Passagem.Viagem AS DataViagem, Passagem.HorPart AS HoraViagem,
               Passagem.HorInic AS HoraInicio, Passagem.Poltrona,
               IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Complemento.IntermediacaoValor, 0) AS Intermediacao,
               IFNULL(Complemento.TaxaServicoValor, 0) AS TaxaServico,
               IFNULL(IFNULL(Complemento.DescontoBeneficio, Complemento.DescontoValor), 0) AS DescontoBeneficio,
               IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                        WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                          AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0)
                   AS Descontos
          FROM RoDaz.MVDQA50 AS Passagem%1
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN PoderConcedente AS PoderLinha ON PoderLinha.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS Embarque ON Embarque.Codigo = COALESCE(NULLIF(TRIM(Passagem.CodEmb), ''), Passagem.CodOrig)
          JOIN Seccionamento AS Desembarque
            ON Desembarque.Codigo = COALESCE(NULLIF(TRIM(Passagem.Desemb), ''), Passagem.CodDes)
          JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
          LEFT JOIN Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
          LEFT JOIN Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
          LEFT JOIN Localidade AS LocAgencia ON LocAgencia.Id = Agencia.Localidade_Id
          LEFT JOIN UF AS UFAgencia ON UFAgencia.Id = LocAgencia.UF_Id
          LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          LEFT JOIN Pessoa AS EmpresaLinha ON EmpresaLinha.Id = Linha.Pessoa_Id
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
         WHERE %2
               ) AS Base
          LEFT JOIN Linha AS LinhaEstadual ON LinhaEstadual.Id = Base.LinhaEstadual_Id
          LEFT JOIN Seccionamento AS EstadualOrigem ON EstadualOrigem.Id = LinhaEstadual.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS EstadualDestino ON EstadualDestino.Id = LinhaEstadual.SeccionamentoDestino_Id
          LEFT JOIN CortesiaAutorizacao ON CortesiaAutorizacao.Id = Base.Cortesia_Id
          LEFT JOIN Area ON Area.Id = CortesiaAutorizacao.Area_Id
          LEFT JOIN Departamento ON Departamento.Id = CortesiaAutorizacao.Departamento_Id
          JOIN PoderConcedente ON PoderConcedente.Id = IFNULL(LinhaEstadual.PoderConcedente_Id, Base.PoderLinha_Id)
         WHERE (:PoderConcedente IS NULL OR PoderConcedente.Id = :PoderConcedente)
         ORDER BY Base.DataVenda, Base.Id)")
                      .arg(indice, condicoes.join(QStringLiteral("\n           AND ")));
    // TarifaPaga is fare plus intermediation and service fee minus discounts; TarifaReal adds the
    // benefit discount and the discounts back on top. With a fare of 40, fees of 5 and 5, a
    // benefit of 60 and discounts of 10, the paid value is 40 and the real one 120. Only when the
    // real sum is zero is the stored function asked for the fare. Missing amounts count as zero,
    // so one null column does not blank the result.
    return {std::move(sql), std::move(binds)};
}

// Returns the open query itself as the ticket list, along with its row count and both fare totals.
// It raises when the parameters are refused and also when nothing is found, so a caller that gets
// a result has at least one ticket.
TResultadoGratuitasParciais CarregarGratuitasParciais(SqlConnection& Conexao, const TParametrosGratuitasParciais& P)
{
    VerificarParametrosGratuitasParciais(P);
    // The setting is stored as text. Anything that does not read as a whole number becomes 0
    // through toInt, and the query then leaves out only an institution whose Id is 0.
    const int ignorada = KyScalar(Conexao, QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = :Nome LIMIT 1"),
                                  {{"Nome", QString::fromLatin1(SParametroInstituicaoIgnorada)}})
                             .toString()
                             .trimmed()
                             .toInt();
    const TSqlGratuitasParciais consulta = SqlGratuitasParciais(P, ignorada);
    auto q = KyOpenQuery(Conexao, consulta.Sql, consulta.Binds);
    // Checked before the fields are dressed and the totals added, so an empty result ends in a
    // message and not in an empty list.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    // Each name must be a column alias of the outer SELECT, as the loop below looks it up by that
    // name. A column added to the statement also needs a row here to get its caption and width.
    const struct {
        const char* nome;
        const char* rotulo;
        int largura;
    } colunas[] = {
        {"PoderConcedente_Nome", "Poder concedente", 15},
        {"TipoBilhete_Descricao", "Tipo de bilhete", 20},
        {"AgenciaEmitente_Nome", "Agência emitente", 35},
        {"AgenciaEmitente_UF", "Agência UF", 10},
        {"AgenteEmitente_Nome", "Agente emitente", 35},
        {"NomePass", "Passageiro", 35},
        {"CPF", "Documento", 15},
        {"Passe_Instituicao", "Instituição", 35},
        {"CEEM_Descricao", "CEEM", 35},
        {"Area_Descricao", "Área", 35},
        {"Departamento_Descricao", "Departamento", 35},
        {"Empresa_Codigo", "Empresa código", 12},
        {"Empresa_Nome", "Empresa nome", 25},
        {"Codigo", "Código", 10},
        {"Modelo", "Modelo", 10},
        {"Serie", "Série", 10},
        {"Bilhete", "Bilhete", 12},
        {"Linha_Descricao", "Linha", 55},
        {"Linha_Prefixo", "Prefixo da linha", 15},
        {"Linha_TipoTrecho", "Tipo de trecho", 15},
        {"Linha_Estadual", "Linha estadual", 55},
        {"Categoria", "Categoria", 15},
        {"Origem_Nome", "Origem", 35},
        {"Destino_Nome", "Destino", 35},
        {"MesVenda", "Mês de venda", 12},
        {"DataVenda", "Data de venda", 13},
        {"DataViagem", "Data de viagem", 13},
        {"HoraViagem", "Hora de viagem", 13},
        {"HoraInicio", "Hora de início", 13},
        {"Poltrona", "Poltrona", 10},
        {"TarifaPaga", "Tarifa paga", 15},
        {"TarifaReal", "Tarifa real", 15},
    };
    // The captions hold accented letters and are decoded as UTF-8, while the plain ASCII field
    // names can go through Latin-1.
    for (const auto& c : colunas) {
        Field& f = q->FieldByName(QLatin1String(c.nome));
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
    }
    for (const char* dinheiro : {"TarifaPaga", "TarifaReal"})
        q->FieldByName(QLatin1String(dinheiro)).setDisplayFormat(QStringLiteral("#,##0.00"));
    // Id and TipoBilh get no caption and are hidden, but they stay in the dataset, where code can
    // still read them for the current ticket.
    for (const char* oculto : {"Id", "TipoBilh"})
        q->FieldByName(QLatin1String(oculto)).setVisible(false);
    // The query fills the institution only for code 05, the free pass, so without that box the
    // column would be blank on every row.
    q->FieldByName(QStringLiteral("Passe_Instituicao")).setVisible(P.Gratuitas[std::size_t(TGratuita::PasseLivre)]);

    TResultadoGratuitasParciais r;
    // Looked up once and used in the whole loop: the fields give the value of whatever row the
    // query stands on.
    Field& paga = q->FieldByName(QStringLiteral("TarifaPaga"));
    Field& real = q->FieldByName(QStringLiteral("TarifaReal"));
    // The totals come from the rows already fetched, so they match the list and need no second
    // query.
    for (q->First(); !q->Eof(); q->Next()) {
        ++r.Quantidade;
        r.TotalPaga += paga.AsCurrency();
        r.TotalReal += real.AsCurrency();
    }
    // The loop leaves the query past its last row, so it goes back to the first before it is
    // handed over.
    q->First();
    // Ownership passes to the result here, so q must not be used after this line.
    r.Passagens = std::move(q);
    return r;
}
