/*
 * Builds and loads the list of booked tickets, in a common form and in a regulatory one chosen by
 * P.Regulatorio. The statement is put together from the SQL fragments shared by the booked-ticket
 * reports, wrapped so the effective authority can be filtered, then run and copied into the
 * in-memory list. In the regulatory form a row hook turns each ticket's access key into a
 * consultation link, using addresses read from the parameters once per load. Field list, select
 * columns and joins each branch on the same flag and have to change together.
 */
#include "ListaPassagemMarcada.h"

#include "AcoesDetalhe.h"
#include "KyQuery.h"
#include "ListaMemoria.h"
#include "uParametro.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// The state whose authority serves a state of the path table ("SC" by the shared virtual one).
QString Autoridade(const QString& UF)
{
    // Any other text passes through unchanged, even one that is no state, so the callers that take
    // a state from outside check it against EstadosBPe() themselves.
    return UF == QLatin1String("SC") ? QStringLiteral("RS") : UF;
}

// The 27 states for which a consultation path or link may be built; a state missing here gets
// neither, whatever the path table says. The list is a function-local static, so it is built once
// and the returned reference stays valid.
const QStringList& EstadosBPe()
{
    static const QStringList e = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"),
        QStringLiteral("RN"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SE"),
        QStringLiteral("TO"), QStringLiteral("SC"), QStringLiteral("MS"), QStringLiteral("PR"), QStringLiteral("SP"),
        QStringLiteral("MT"), QStringLiteral("MG")};
    return e;
}

// The list's fields in their order; the twin's own after ValorAcrescimo.
std::vector<TKyCampoMemoria> Campos(bool Regulatorio)
{
    // These names are looked up in the query's row, so a renamed column alias in
    // SqlPassagensMarcadas needs the same change here. The 37 entries are common to both forms.
    std::vector<TKyCampoMemoria> c = {
        {"Quebra", ftString, 65, nullptr, 0, coOculto},
        {"Codigo", ftString, 5, "Empresa", 12},
        {"Modelo", ftString, 10, "Modelo", 12},
        {"Serie", ftString, 5, "Série", 8},
        {"Bilhete", ftString, 10, "Bilhete", 12},
        {"AgenciaEmitente", ftString, 65, "Agência emitente", 30},
        {"Poltrona", ftString, 5, "Poltrona", 8},
        {"UFDesembarque", ftString, 5, "UF desembarque", 15},
        {"SeccEmbarque", ftString, 65, "Embarque", 30},
        {"SeccDesembarque", ftString, 65, "Desembarque", 30},
        {"Origem", ftString, 65, "Origem", 30},
        {"Destino", ftString, 65, "Destino", 30},
        {"Linha_Descricao", ftString, 65, "Linha descrição", 50},
        {"Linha_Estadual", ftString, 65, "Linha estadual", 50},
        {"Linha_Tipo", ftString, 15, "Tipo linha", 10},
        {"Horario_Sentido", ftString, 15, "Horário sentido", 15},
        {"Viagem_Sentido", ftString, 15, "Sentido viagem", 15},
        {"TipoBilhete", ftString, 10, "Tipo", 8},
        {"SituacaoBilhete", ftString, 10, "Situação", 10},
        {"DataVenda", ftDateTime, 0, "Data venda", 12},
        {"HoraVenda", ftTime, 0, "Hora venda", 12},
        {"DataSaida", ftDateTime, 0, "Data saída", 12},
        {"HoraSaida", ftTime, 0, "Hora saída", 12},
        {"DataViagem", ftDateTime, 0, "Data viagem", 12},
        {"HoraViagem", ftTime, 0, "Hora viagem", 12},
        {"Categoria", ftString, 10, "Categoria", 10},
        {"FormaPagamento", ftString, 20, "Forma pagamento", 17, coOculto},
        {"Tarifa", ftCurrency, 0, "Tarifa", 12},
        {"Seguro", ftCurrency, 0, "Seguro", 12},
        {"Pedagio", ftCurrency, 0, "Pedágio", 12},
        {"Balsa", ftCurrency, 0, "Balsa", 12},
        {"TaxaDeEmbarque", ftCurrency, 0, "Taxa de embarque", 17},
        {"IntermediacaoValor", ftCurrency, 0, "Intermediação", 15},
        {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 15},
        {"Descontos", ftCurrency, 0, "Descontos", 12},
        {"TotalPago", ftCurrency, 0, "Total pago", 12},
        {"ValorAcrescimo", ftCurrency, 0, "Acréscimo pago", 12},
    };
    // CarregarPassagensMarcadas finds three of these eight fields by counting back from the end of
    // the vector. Adding, removing or reordering one means correcting those offsets too.
    if (Regulatorio) {
        c.push_back({"PoderConcedente", ftString, 50, "Poder concedente", 18});
        c.push_back({"ChaveAcessoBPe", ftString, 50, "Chave de acesso", 45});
        // The query selects no such column: the row hook of CarregarPassagensMarcadas fills it
        // from the key and the boarding state.
        c.push_back({"LinkChaveAcessoBPe", ftString, 255, "Link", 35});
        c.push_back({"PassageiroNome", ftString, 80, "Passageiro", 35});
        c.push_back({"PassageiroDoc", ftString, 50, "Documento", 15});
        c.push_back({"PassageiroFone", ftString, 25, "Telefone", 15});
        c.push_back({"PassageiroCPF", ftString, 15, "CPF", 18});
        // Hidden, and carried only so that the row hook knows which state's address to use. It has
        // to stay last, because it is read as size() - 1.
        c.push_back({"UFEmbarque", ftString, 2, nullptr, 0, coOculto});
    } else {
        c.push_back({"NomePass", ftString, 65, "Passageiro", 35});
    }
    return c;
}

} // namespace

// A correlated subquery, so the statement around it must name the ticket table P. Items are
// matched by company, model, series and number, with model and series trimmed on the ticket's
// side; a ticket without items yields 0 instead of NULL, which keeps the subtraction in TotalPago
// from turning NULL.
QString DescontosPassagem()
{
    return QStringLiteral("IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
                          " WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)"
                          " AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0)");
}

TConsultaRel SqlPassagensMarcadas(const TParametrosPassagemMarcada& P)
{
    // Binds is filled while the text is being built, first by FiltroPassagem and then by
    // RestringirPoderConcedente, so the text and its values belong together and have to be passed
    // on as a pair.
    TConsultaRel r;
    // The toll: the ticket's integrated toll; without one and with no toll of its own, that of the
    // main ticket of its connection; else its own. The twin shows its own.
    const QString pedagio = P.Regulatorio ? QStringLiteral("IFNULL(P.Pedagio, 0)") : QStringLiteral(R"(
               IF(PedagioIntegrado.Id IS NOT NULL, PedagioIntegrado.Valor,
                  IF(IFNULL(P.Pedagio, 0) = 0,
                     IFNULL((SELECT PedagioPrincipal.Valor
                               FROM PassagemVinculo
                               JOIN RoDaz.MVDQA50PedagioIntegrado AS PedagioPrincipal
                                 ON PedagioPrincipal.MVDQA50_Id = PassagemVinculo.Passagem_Id_Principal
                              WHERE PassagemVinculo.Passagem_Id_Vinculada = P.Id AND PassagemVinculo.Tipo = 10
                              ORDER BY PassagemVinculo.Id LIMIT 1), 0),
                     P.Pedagio)))");
    // The columns of one form only, each text opening with its own comma because it is appended
    // straight after ValorAcrescimo. The CPF is the passenger's when there is one, else that of
    // the client on the ticket's complement.
    const QString proprias = P.Regulatorio ? QStringLiteral(R"(,
               CONCAT(PoderConcedente.Id, ' - ', PoderConcedente.Descricao) AS PoderConcedente,
               TRIM(VendaItemBPe.ChaveAcesso) AS ChaveAcessoBPe, UFEmb.Sigla AS UFEmbarque,
               UPPER(P.NomePass) AS PassageiroNome, P.NumDoc AS PassageiroDoc, P.Fone AS PassageiroFone,
               IFNULL(Passageiro.CPF, Cliente.CPF) AS PassageiroCPF)")
                                           : QStringLiteral(", UPPER(P.NomePass) AS NomePass");
    // The joins behind those columns: Cliente and Passageiro serve the regulatory CPF,
    // PedagioIntegrado serves the toll expression of the other form. Both regulatory joins refer
    // to Complemento, which is why this text is placed after the join of Complemento.
    const QString juntas = P.Regulatorio ? QStringLiteral(R"(
          LEFT JOIN PessoaFisica AS Cliente ON Cliente.Pessoa_Id = Complemento.Pessoa_Id
          LEFT JOIN PessoaFisica AS Passageiro ON Passageiro.Pessoa_Id = Complemento.Passageiro_Id)")
                                         : QStringLiteral(R"(
          LEFT JOIN RoDaz.MVDQA50PedagioIntegrado AS PedagioIntegrado ON PedagioIntegrado.MVDQA50_Id = P.Id)");
    // The inner select. TotalPago is the sum of the fare parts less the discounts: fare 100,
    // insurance 5, boarding tax 2 and discounts 20 give 87. The discount subquery is written out
    // twice because a select alias cannot be used by another expression of the same select.
    // ValorAcrescimo stays a separate column and is not in the total. PoderConcedente_Id is
    // selected so that the outer select can filter on it.
    const QString interna = QStringLiteral("SELECT ") + OrdemQuebra(P.AgruparPor) + QStringLiteral(R"( AS Quebra,
               P.Codigo, TRIM(P.Modelo) AS Modelo, TRIM(P.Serie) AS Serie, P.Bilhete,
               CONCAT(Emitente.Codigo, ' - ', Emitente.Nome) AS AgenciaEmitente, P.Poltrona,
               UFDes.Sigla AS UFDesembarque, CONCAT(SEmb.Codigo, ' - ', SEmb.Nome) AS SeccEmbarque,
               CONCAT(SDes.Codigo, ' - ', SDes.Nome) AS SeccDesembarque,
               IF(Origem.Id IS NULL, '', CONCAT(Origem.Codigo, ' - ', Origem.Nome)) AS Origem,
               IF(Destino.Id IS NULL, '', CONCAT(Destino.Codigo, ' - ', Destino.Nome)) AS Destino,
               CONCAT(Linha.Codigo, ' - ', IFNULL(Func_LinhaDescricao(Linha.Codigo), '')) AS Linha_Descricao,
               )") + LinhaEstadualPassagem()
                            + QStringLiteral(" AS Linha_Estadual, ") + LinhaTipoPassagem()
                            + QStringLiteral(" AS Linha_Tipo, ") + HorarioSentidoPassagem()
                            + QStringLiteral(" AS Horario_Sentido, ") + ViagemSentidoPassagem()
                            + QStringLiteral(R"( AS Viagem_Sentido,
               P.TipoBilh AS TipoBilhete, P.SitBilh AS SituacaoBilhete, P.Venda AS DataVenda, P.Hora AS HoraVenda,
               P.Saida AS DataSaida, P.HorInic AS HoraSaida, P.Viagem AS DataViagem, P.HorPart AS HoraViagem,
               P.Categ AS Categoria, IFNULL(P.Tarifa, 0) AS Tarifa, IFNULL(P.Seguro, 0) AS Seguro,
               )") + pedagio + QStringLiteral(R"( AS Pedagio, IFNULL(P.Balsa, 0) AS Balsa,
               IFNULL(P.TaxaEmb, 0) AS TaxaDeEmbarque, IFNULL(Complemento.IntermediacaoValor, 0) AS IntermediacaoValor,
               IFNULL(Complemento.TaxaServicoValor, 0) AS TaxaServicoValor, )")
                            + DescontosPassagem() + QStringLiteral(R"( AS Descontos,
               IFNULL(P.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)
                   + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0) + IFNULL(P.TaxaEmb, 0) - )")
                            + DescontosPassagem() + QStringLiteral(R"( AS TotalPago,
               IFNULL((SELECT SUM(VendaPagamentoAcrescimo.Valor) FROM VendaPagamentoAcrescimo
                        WHERE VendaPagamentoAcrescimo.Venda_Id = Venda.Id
                          AND VendaPagamentoAcrescimo.Passagem_Id = P.Id), 0) AS ValorAcrescimo)")
                            + proprias + QStringLiteral(", ") + PoderConcedentePassagem()
                            + QStringLiteral(" AS PoderConcedente_Id ") + JuntasPassagemMarcada(P) + QStringLiteral(R"(
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = P.Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = P.CodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = P.CodDes)")
                            + juntas + QStringLiteral(" WHERE ") + FiltroPassagem(P, r.Binds);
    // The order is set on the outer select, since the order of a derived table is not kept. It
    // names the derived table Consulta, the alias RestringirPoderConcedente is relied on to use by
    // default. Company, model, series and number at the end settle the order of tickets with equal
    // break and sale date.
    r.Sql = RestringirPoderConcedente(P, interna, r.Binds)
            + QStringLiteral(" ORDER BY Consulta.Quebra, Consulta.DataVenda, Consulta.Codigo, Consulta.Modelo,"
                             " Consulta.Serie, Consulta.Bilhete");
    return r;
}

// Opens the statement and hands each row to ListaDaConsulta, which recreates the list. No
// continuation callback is passed, so the load is not interrupted and the result is the number of
// rows.
int CarregarPassagensMarcadas(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Lista)
{
    const TConsultaRel c = SqlPassagensMarcadas(P);
    auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
    const std::vector<TKyCampoMemoria> campos = Campos(P.Regulatorio);
    // Left empty for the common form, in which case the rows are kept as they were read.
    std::function<void(std::vector<Variant>&)> link;
    // Declared outside the branch because the hook holds a reference to it and runs later, inside
    // ListaDaConsulta.
    TEnderecosBPe enderecos;
    if (P.Regulatorio) {
        enderecos = LerEnderecosBPe();
        // Positions counted from the end of Campos(true). With 45 fields the state is at 44, the
        // key at 38 and the link at 39.
        const std::size_t uf = campos.size() - 1, chave = campos.size() - 7, destino = campos.size() - 6;
        link = [&enderecos, uf, chave, destino](std::vector<Variant>& l) {
            const QString k = l[chave].isNullOrUnassigned() ? QString() : l[chave].toString().trimmed();
            // A ticket without a key gets a null link. One with a key for which no link can be
            // built gets an empty text, the result of LinkConsultaBPe in that case.
            l[destino] = k.isEmpty() ? Variant::null() : Variant(LinkConsultaBPe(enderecos, l[uf].toString(), k));
        };
    }
    return ListaDaConsulta(*q, campos, Lista, link);
}

// Collects the setting names first and reads them with one call, so a load does not go back to the
// parameters for every ticket.
TEnderecosBPe LerEnderecosBPe()
{
    // The environment's name goes first; the loop over the addresses below depends on that and
    // skips it with mid(1).
    QStringList nomes = {detalhePassagem::SParametroAmbienteBPe};
    for (const QString& uf : EstadosBPe()) {
        // States served by the same authority share one setting, so a name already collected is
        // not added again. SC, for instance, leads to the name of RS, which RS itself has already
        // put in the list.
        const QString n = detalhePassagem::ParametroHostBPe(Autoridade(uf));
        if (!n.isEmpty() && !nomes.contains(n))
            nomes << n;
    }
    const TParametrosLidos lidos = GetParametro().Ler(nomes);
    TEnderecosBPe e;
    e.Ambiente = lidos.AsInteger(detalhePassagem::SParametroAmbienteBPe);
    // A setting that is not configured is left out altogether, and LinkConsultaBPe then finds no
    // address and gives no link for the states it serves.
    for (const QString& n : nomes.mid(1))
        if (lidos.Configurado(n))
            e.Enderecos.push_back({n, lidos.AsString(n).trimmed()});
    return e;
}

// The membership test comes first because Autoridade lets unknown texts through. The query key is
// added only to a path that exists, so an empty result keeps meaning that there is no consultation
// for the state.
QString CaminhoConsultaPassagemBPe(const QString& UF)
{
    if (!EstadosBPe().contains(UF))
        return {};
    const QString c = detalhePassagem::CaminhoConsultaBPe(Autoridade(UF));
    return c.isEmpty() ? QString() : c + QStringLiteral("?chBPe=");
}

// Checks key, state and configured address in turn and gives an empty text at the first that
// fails. The link is then assembled from its parts, so that of the configured address only the
// host and port are carried over.
QString LinkConsultaBPe(const TEnderecosBPe& Enderecos, const QString& UF, const QString& Chave)
{
    // Compiled once, as this runs for each ticket with a key. The key is trimmed before the match,
    // so padding does not make it fail.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{44}$"));
    const QString chave = Chave.trimmed();
    const QString caminho = detalhePassagem::CaminhoConsultaBPe(Autoridade(UF));
    if (!digitos.match(chave).hasMatch() || !EstadosBPe().contains(UF) || caminho.isEmpty())
        return {};
    const QString parametro = detalhePassagem::ParametroHostBPe(Autoridade(UF));
    QString endereco;
    // The names are compared whole. The loop runs to the end, so with a repeated name the last
    // value would count; LerEnderecosBPe stores each name once.
    for (const auto& [nome, valor] : Enderecos.Enderecos)
        if (nome == parametro)
            endereco = valor;
    if (endereco.isEmpty())
        return {};
    // A host alone is served over https; an address must say https and name only its host.
    if (!endereco.contains(QLatin1String("://")))
        endereco = QStringLiteral("https://") + endereco;
    const QUrl base(endereco, QUrl::StrictMode);
    if (!base.isValid() || base.scheme() != QLatin1String("https") || base.host().isEmpty()
        || !(base.path().isEmpty() || base.path() == QLatin1String("/")) || base.hasQuery() || base.hasFragment()
        || !base.userInfo().isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(base.host());
    // port() gives -1 when the address names none, and setting -1 leaves the link without a port;
    // an address ending in ":8443" keeps it.
    url.setPort(base.port());
    // The path has to begin with a slash: with a host set, QUrl treats any other path as an
    // invalid URL.
    url.setPath(caminho);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("chBPe"), chave);
    q.addQueryItem(QStringLiteral("tpAmb"), QString::number(Enderecos.Ambiente));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}
