/*
 * Runs three reads on the connection it is given and hands each back as an open query, owned by
 * the caller, whose columns carry Portuguese captions. Two take a period, sent to the server as
 * yyyy-MM-dd text so that a time of day in the arguments is dropped, and the third takes none. The
 * sales read has two steps, a database routine that fills a table and a select of that table, and
 * their order matters. Rotular captions the columns before a query is returned. An empty result
 * comes back as it is, leaving the message to the caller.
 */
#include "Monitriip.h"

#include "KyQuery.h"
#include "SqlConnection.h"

namespace monitriip {

// The column names are plain ASCII and go through Latin-1, while the captions hold accents and
// must be read as UTF-8.
void Rotular(TKyZReadOnlyQuery& Q, std::initializer_list<std::pair<const char*, const char*>> Rotulos)
{
    // A column the query lacks is passed over without an error, so a misspelt name here shows up
    // merely as a caption that was not set.
    for (const auto& [campo, rotulo] : Rotulos)
        if (Field* f = Q.FindField(QLatin1String(campo)))
            f->setDisplayLabel(QString::fromUtf8(rotulo));
}

} // namespace monitriip

using namespace monitriip;

// The inner select reads the trips with their category lists, and the join on FIND_IN_SET spreads
// each trip over the vehicle types in its list. Spaces are removed first because FIND_IN_SET
// compares whole items: in '1, 3' the second would be ' 3'. Schedule 120 with that list gives the
// new service numbers 1201 and 1203, the schedule id followed by the category. A trip whose list
// is empty or null matches no type and drops out. Grouping by trip and type keeps repeated matches
// of the joins from doubling a row.
std::unique_ptr<TKyZReadOnlyQuery> AbrirEnvioViagens(SqlConnection& Conexao, TDateTime Inicial, TDateTime Final)
{
    // The category list is compared in the connection's collation, as typed texts are.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Dentro.Linha_Codigo, Dentro.numero_servico_antigo,
               CONCAT(Dentro.Horario_Id, TipoVeiculo.CategoriaZVD) AS numero_servico_novo,
               TipoVeiculo.CategoriaZVD, TipoVeiculo.Descricao_Empresa AS Descricao, Dentro.Categoria,
               Dentro.data, Dentro.hora_saida, Dentro.tipo_viagem, Dentro.status, Dentro.Horario_Id, Dentro.Viagem_Id
          FROM (
        SELECT Linha.Codigo AS Linha_Codigo, Viagem.Id AS numero_servico_antigo,
               DATE_FORMAT(Viagem.DataSaida, '%Y-%m-%d') AS data,
               DATE_FORMAT(IF(Viagem.Tipo = 'Normal', Viagem.HoraSaida, Horario.HoraSaida), '%H:%i') AS hora_saida,
               IF(Viagem.Tipo = 'Normal', '00', CONCAT('0', IFNULL(ViagemExtra.Sequencial, 1))) AS tipo_viagem,
               IF(Func_ViagemOk(Viagem.Id, NULL, NULL, NULL, NULL, 0, 0, 1, 1, 0), 'Ativo', 'Cancelada') AS status,
               Horario.Id AS Horario_Id, Viagem.Id AS Viagem_Id,
               IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id) AS VizoPoltrona_Id,
               CAST(Func_ViagemVizoPoltrona_CategoriaLista(Viagem.Id) AS CHAR) AS Categoria
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          LEFT JOIN TipoVeiculo AS TipoViagem ON TipoViagem.Id = Viagem.TipoVeiculo_Id
          LEFT JOIN ViagemExtra ON ViagemExtra.Viagem_Id = Viagem.Id
         WHERE Viagem.Confirmado = 1 AND Horario.EnviarMonitriip = 1
           AND Viagem.DataSaida >= :INI AND Viagem.DataSaida <= :FIM
               ) AS Dentro
          JOIN TipoVeiculo ON FIND_IN_SET(CAST(TipoVeiculo.CategoriaZVD AS CHAR), REPLACE(Dentro.Categoria, ' ', '')) > 0
          LEFT JOIN VizoPoltronaTipoVeiculo ON VizoPoltronaTipoVeiculo.VizoPoltrona_Id = Dentro.VizoPoltrona_Id
                                           AND VizoPoltronaTipoVeiculo.TipoVeiculo_Id = TipoVeiculo.Id
         GROUP BY Dentro.Viagem_Id, TipoVeiculo.Id
         ORDER BY Dentro.data, Dentro.status, Dentro.Horario_Id, Dentro.Viagem_Id, TipoVeiculo.CategoriaZVD)"),
                         {{"INI", Inicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))},
                          {"FIM", Final.toQDate().toString(QStringLiteral("yyyy-MM-dd"))}});
    // These are the aliases of the outer select: one renamed there must be renamed here too, or it
    // loses its caption silently.
    Rotular(*q, {{"Linha_Codigo", "Código linha"},
                 {"numero_servico_antigo", "Serviço antigo"},
                 {"numero_servico_novo", "Serviço atual"},
                 {"CategoriaZVD", "Categoria ZVD"},
                 {"Descricao", "Descrição"},
                 {"Categoria", "Categoria"},
                 {"data", "Data"},
                 {"hora_saida", "Hora de saída"},
                 {"status", "Situação"},
                 {"Horario_Id", "Horário ID"},
                 {"Viagem_Id", "Viagem ID"}});
    // The values are '00' for a normal trip and otherwise '0' followed by the extra trip's
    // sequence, '01' when it has no sequence.
    if (Field* f = q->FindField(QStringLiteral("tipo_viagem")))
        f->setDisplayLabel(QStringLiteral("Tipo viagem"));
    return q;
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirEnvioVendas(SqlConnection& Conexao, TDateTime Inicial, TDateTime Final)
{
    // The routine's output is the table read next, so this must run first: until it has, the
    // select has no rows of this period to find.
    KyExecSQL(Conexao, QStringLiteral("CALL qbx.SP_RELATORIO_ENVIO_VENDAS(:INI, :FIM)"),
              {{"INI", Inicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))},
               {"FIM", Final.toQDate().toString(QStringLiteral("yyyy-MM-dd"))}});
    // With SELECT * the routine decides which columns come and in what order, and without ORDER BY
    // the row order is not guaranteed.
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT * FROM TEMP_RELATORIO_ENVIO_VENDAS"));
    // The list need not match the table exactly: a column missing from the table is skipped, and
    // one missing from the list goes without a caption from here.
    Rotular(*q, {{"Empresa_Codigo", "Código empresa"},
                 {"JaEnviada", "Já enviada"},
                 {"id_viagem", "Viagem ID"},
                 {"id_horario", "Horário ID"},
                 {"id_passagem", "Passagem ID"},
                 {"Modelo", "Modelo"},
                 {"Serie", "Série"},
                 {"dataemissao", "Data da emissão"},
                 {"horaemissao", "Hora da emissão"},
                 {"bilhete_embarque", "Bilhete de embarque"},
                 {"bilhete_impresso", "Bilhete impresso"},
                 {"numero_servico_antigo", "Núm. Serviço antigo"},
                 {"numero_servico_novo", "Núm. Serviço atual"},
                 {"orgao_concedente", "Orgão concedente"},
                 {"origem_emissao", "Origem emissão"},
                 {"tipo_viagem", "Tipo viagem"},
                 {"status", "Situação"},
                 {"data_viagem", "Data da viagem"},
                 {"hora_viagem", "Hora da viagem"},
                 {"poltrona", "Poltrona"},
                 {"tipo_servico", "Tipo serviço"},
                 {"categoria_antt", "Categoria ANTT"},
                 {"linha_antt", "Linha ANTT"},
                 {"origem_antt", "Origem ANTT"},
                 {"destino_antt", "Destino ANTT"},
                 {"motivo_desconto_antt", "Motivo desconto ANTT"},
                 {"tarifa", "Tarifa"},
                 {"desconto_percentual", "Desconto percentual"},
                 {"aliquota_icms", "Aliquota ICMS"},
                 {"pedagio", "Pedágio"},
                 {"taxa_embarque", "Taxa de embarque"},
                 {"valor_total", "Valor total"},
                 {"passageiro_nome", "Passageiro nome"},
                 {"passageiro_documento", "Passageiro documento"},
                 {"passageiro_telefone", "Passageiro telefone"},
                 {"Autorizado", "Autorizado"},
                 {"chave_bpe", "Chave BPE"},
                 {"numero_bpe", "Número BPE"},
                 {"numero_serie", "Número de série"}});
    return q;
}

// A schedule must be both confirmed and marked to appear. The id closes the sort, so schedules of
// one line leaving at the same time keep a fixed order.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHorariosIntegrados(SqlConnection& Conexao)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Codigo AS Linha_Codigo, Horario.Id AS Horario_Id, Horario.HoraSaida AS Horario_Saida,
               Horario.Sentido AS Horario_Sentido
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Horario.Confirmado = 1 AND Horario.EnviarMonitriip = 1
         ORDER BY Linha.Codigo, Horario.HoraSaida, Horario.Id)"));
    Rotular(*q, {{"Linha_Codigo", "Código Linha"},
                 {"Horario_Id", "ID Horário"},
                 {"Horario_Saida", "Horário Saída"},
                 {"Horario_Sentido", "Horário Sentido"}});
    return q;
}
