// The scope lists of the discount registry: their pages, field tables, searches and checks.

#include "uCadDesconto.h"

#include "DataModule.h"
#include "Descontos.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLocalizarHorarioDlg.h"
#include "uLocalizarViagemDlg.h"

namespace cadDescontoListas {

const QStringList STipos = {QStringLiteral("Regra"), QStringLiteral("Exceção")};
const QStringList SSentidos = {QStringLiteral("Ida"), QStringLiteral("Volta")};
const QStringList SAproveitamentos = {QStringLiteral("Mínimo"), QStringLiteral("Médio"), QStringLiteral("Bom"),
                                      QStringLiteral("Ótimo")};
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

// The list's key and rule columns, hidden, that every list has.
std::vector<TKyMetaFieldDef> Chaves(const char* Id, const char* Desconto)
{
    return {{.FieldName = "Id", .Origin = Id, .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Desconto_Id",
             .Origin = Desconto,
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory}};
}

// "Regra" or "Exceção", typed as its item number, the item or a prefix of it; hidden lists hold
// "Regra" only.
TKyMetaFieldDef Tipo(const char* Origem, int Largura, bool Oculto = false)
{
    TEvento& evento = GetEvento();
    return {.FieldName = "Tipo",
            .Origin = Origem,
            .DataType = ftString,
            .Size = 10,
            .DisplayLabel = "Tipo",
            .DisplayWidth = Largura,
            .DefaultValue = "Regra",
            .Flags = ffInsert | ffModify | ffHistory | ffRequired | (Oculto ? unsigned(ffHide) : 0u),
            .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), STipos); }};
}

TKyMetaFieldDef Percentual(const char* Origem, int Largura)
{
    return {.FieldName = "Percentagem",
            .Origin = Origem,
            .DataType = ftCurrency,
            .DisplayFormat = "#,##0.00%",
            .DisplayLabel = "Percentual",
            .DisplayWidth = Largura,
            .DefaultValue = 0,
            .Flags = ffInsert | ffModify | ffHistory | ffRequired};
}

} // namespace cadDescontoListas

TFCadDesconto::TLista TFCadDesconto::CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo,
                                                const char* Cabecalho)
{
    using namespace cadDescontoListas;
    TLista l;
    const QByteArray t(Tabela);
    const QByteArray pagina = "pag" + t;
    const QByteArray navegador = "nav" + t;
    const QByteArray grade = "grd" + t;
    l.DS = CriarDetalhe(Tabela, l.Fonte, QStringLiteral("Desconto_Id"));
    l.DS->setIdField(QStringLiteral("Id"));
    std::vector<TKyLayoutRow> linhas = {
        {.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = kBotoes, .Into = &l.Navegador},
        {.Kind = ckGrid, .Name = grade.constData(), .Into = &l.Grade},
    };
    if (Cabecalho)
        linhas.insert(linhas.begin() + 1, {.Kind = ckLabel, .Name = "lblAproveitamento", .Caption = Cabecalho});
    l.Pagina = MontarPagina(
        this, {.Name = pagina.constData(), .Title = Titulo, .Subtitle = Subtitulo, .Source = l.Fonte, .Rows = linhas});
    l.Grade->setCharCase(ecUpperCase);
    return l;
}

void TFCadDesconto::CriarPaginasListas()
{
    Conexao = CriarLista("DescontoConexao", "Conexão",
                         "Cadastro e manutenção de conexão de horários para a regra de desconto.");
    Linha = CriarLista("DescontoLinha", "Linha", "Cadastro e manutenção de linhas para a regra de desconto.");
    Categoria =
        CriarLista("DescontoCategoria", "Categoria", "Cadastro e manutenção de categorias para a regra de desconto.");
    Horario = CriarLista("DescontoHorario", "Horário", "Cadastro e manutenção de horários para a regra de desconto.");
    Viagem = CriarLista("DescontoViagem", "Viagem", "Cadastro e manutenção de viagens para a regra de desconto.");
    if (TKywwNavButton* nova = Viagem.Navegador->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));
    Itinerario = CriarLista("DescontoItinerario", "Itinerário",
                            "Cadastro e manutenção de itinerários para a regra de desconto.");
    Aproveitamento = CriarLista("DescontoAproveitamento", "Aproveitamento",
                                "Cadastro e manutenção de aproveitamentos para a regra de desconto.");
    // The utilisation's section, one row of the rule, in the panel below the bands.
    dsDescontoAproveitamentoSeccionamento = CriarDetalhe(
        "DescontoAproveitamentoSeccionamento", dtsDescontoAproveitamentoSeccionamento, QStringLiteral("Desconto_Id"));
    // clang-format off
    MontarPagina(this, {.Name = "pagDescontoAproveitamento", .Source = dtsDescontoAproveitamentoSeccionamento,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtAproveitamentoSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento secundário ( Apartir de: Para validar o desconto )", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtAproveitamentoSeccionamento_CodigoButtonClick(); },
             .StrZero = 4, .Into = &edtAproveitamentoSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtAproveitamentoSeccionamento_Nome", .Field = "Seccionamento_Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    Poltrona =
        CriarLista("DescontoPoltrona", "Poltronas", "Cadastro e manutenção de poltronas para a regra de desconto.");
    Poltrona.Grade->setCharCase(ecNormal);
    Agencia = CriarLista("DescontoAgencia", "Agência", "Cadastro e manutenção de agências para a regra de desconto.");
    Funcionario = CriarLista("DescontoFuncionario", "Funcionário",
                             "Cadastro e manutenção de funcionários para a regra de desconto.");

    Conexao.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoConexaoEditButtonClick(); };
    Linha.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoLinhaEditButtonClick(); };
    Categoria.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoCategoriaEditButtonClick(); };
    Horario.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoHorarioEditButtonClick(); };
    Viagem.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoViagemEditButtonClick(); };
    Itinerario.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoItinerarioEditButtonClick(); };
    Agencia.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoAgenciaEditButtonClick(); };
    Funcionario.Grade->OnEditButtonClick = [this](TDBGrid&) { grdDescontoFuncionarioEditButtonClick(); };
    // The locators run first, then the navigator's own insert saves their row and starts another.
    Horario.Navegador->BeforeAction = [this](TKywwNavButtonStyle s) {
        if (s != nbsInsert)
            return;
        THorario h;
        if (!LocalizarHorario(h, QString()))
            return;
        Horario.DS->Append();
        Horario.DS->ForceValue(QStringLiteral("Linha_Codigo"), Variant(h.Linha.Codigo));
        Horario.DS->ForceValue(QStringLiteral("Horario_HoraSaida"), Variant(h.HoraSaida.timePart()));
        Horario.DS->ForceValue(QStringLiteral("Horario_Sentido"), Variant(h.Sentido));
        ResolverHorario();
    };
    Viagem.Navegador->BeforeAction = [this](TKywwNavButtonStyle s) {
        if (s != nbsInsert)
            return;
        TViagem v;
        if (!LocalizarViagem(v, QString()))
            return;
        Viagem.DS->Append();
        Viagem.DS->ForceValue(QStringLiteral("Linha_Codigo"), Variant(v.Linha.Codigo));
        Viagem.DS->ForceValue(QStringLiteral("Viagem_DataSaida"), Variant(v.DataSaida.datePart()));
        Viagem.DS->ForceValue(QStringLiteral("Viagem_HoraSaida"), Variant(v.HoraSaida.timePart()));
        Viagem.DS->ForceValue(QStringLiteral("Horario_Sentido"), Variant(v.Horario_Sentido));
        ResolverViagem();
    };
}

void TFCadDesconto::PrepararListas()
{
    using namespace cadDescontoListas;
    TEvento& evento = GetEvento();
    const auto descrever = [](TLista& l, TKyMetadataDef def, std::vector<TKyMetaFieldDef> campos) {
        l.DS->Metadata().Describe(def, {});
        for (const TKyMetaFieldDef& c : campos)
            l.DS->Metadata().AddFields({c});
    };
    const auto juntar = [](std::vector<TKyMetaFieldDef> a, std::initializer_list<TKyMetaFieldDef> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    static const QByteArray descricaoConexao =
        SqlDescricaoConexao(QStringLiteral("DescontoConexao.HorarioConexao_Id")).toUtf8();

    // clang-format off
    descrever(Conexao, {.TableName = "DescontoConexao",
                        .Joins = "LEFT JOIN HorarioConexao ON HorarioConexao.Id = DescontoConexao.HorarioConexao_Id",
                        .Order = "HorarioConexao.Id"},
        juntar(Chaves("DescontoConexao.Id", "DescontoConexao.Desconto_Id"), {
            {.FieldName = "HorarioConexao_Id", .Origin = "DescontoConexao.HorarioConexao_Id", .DataType = ftInteger,
             .DisplayLabel = "Conexão", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText = [this](Field&, const QString& t) {
                 const QString texto = t.trimmed();
                 if (texto.isEmpty()) {
                     Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Id"), Variant::null());
                     Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Descricao"), Variant::null());
                     return;
                 }
                 bool ok = false;
                 const int id = texto.toInt(&ok);
                 if (!ok)
                     RaiseError(QStringLiteral("Horário de conexão inválido."));
                 const TItemDesconto c = ConexaoMatrizDesconto(*Conexao.DS->Connection(), id);
                 Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Id"), Variant(c.Id));
                 Conexao.DS->ForceValue(QStringLiteral("HorarioConexao_Descricao"), Variant(c.Descricao));
             }},
            {.FieldName = "HorarioConexao_Descricao", .Origin = descricaoConexao.constData(), .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição da conexão de horários", .DisplayWidth = 60, .Flags = ffReadOnly},
            Tipo("DescontoConexao.Tipo", 10, true),
        }));

    descrever(Linha, {.TableName = "DescontoLinha",
                      .Joins = "LEFT JOIN Linha ON Linha.Id = DescontoLinha.Linha_Id"
                               " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                               " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id",
                      .Order = "DescontoLinha.Id"},
        juntar(Chaves("DescontoLinha.Id", "DescontoLinha.Desconto_Id"), {
            {.FieldName = "Linha_Id", .Origin = "DescontoLinha.Linha_Id", .DataType = ftInteger,
             .DisplayLabel = "Linha", .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.LinhaSetText(*Linha.DS, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                     QStringLiteral("Linha_Descricao"), t);
             }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição da linha", .DisplayWidth = 60, .Flags = ffReadOnly},
            Tipo("DescontoLinha.Tipo", 10),
        }));

    descrever(Categoria, {.TableName = "DescontoCategoria",
                          .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = DescontoCategoria.TipoVeiculo_Id",
                          .Order = "DescontoCategoria.Id"},
        juntar(Chaves("DescontoCategoria.Id", "DescontoCategoria.Desconto_Id"), {
            {.FieldName = "TipoVeiculo_Id", .Origin = "DescontoCategoria.TipoVeiculo_Id", .DataType = ftInteger,
             .DisplayLabel = "Tipo de veículo", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory | ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.LookupSetText(f, Categoria.DS->FieldByName(QStringLiteral("TipoVeiculo_Descricao")),
                                      QStringLiteral("Id"), QStringLiteral("Descricao_Empresa"),
                                      QStringLiteral("TipoVeiculo"), QString(), t.trimmed(),
                                      QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"));
             }},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição tipo veículo", .DisplayWidth = 58, .Flags = ffReadOnly},
            Tipo("DescontoCategoria.Tipo", 10, true),
        }));

    descrever(Horario, {.TableName = "DescontoHorario",
                        .Joins = "JOIN Horario ON Horario.Id = DescontoHorario.Horario_Id"
                                 " JOIN Linha ON Linha.Id = Horario.Linha_Id",
                        .Order = "DescontoHorario.Id"},
        juntar(Chaves("DescontoHorario.Id", "DescontoHorario.Desconto_Id"), {
            {.FieldName = "Horario_Id", .Origin = "DescontoHorario.Horario_Id", .DataType = ftInteger,
             .DisplayLabel = "Horário", .Flags = ffInsert | ffModify | ffHistory | ffHide | ffRequired},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field& f, const QString& t) { Linha_CodigoSetText(f, t, [this] { ResolverHorario(); }); }},
            {.FieldName = "Horario_HoraSaida", .Origin = "Horario.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 8, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.HoraSetText(f, t.trimmed());
                 ResolverHorario();
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.EnumSetText(f, t.trimmed(), SSentidos);
                 ResolverHorario();
             }},
            {.FieldName = "Horario_Descricao", .Origin = "Func_HorarioDescricao(Horario.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
            Tipo("DescontoHorario.Tipo", 10),
        }));

    descrever(Viagem, {.TableName = "DescontoViagem",
                       .Joins = "JOIN Viagem ON Viagem.Id = DescontoViagem.Viagem_Id"
                                " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                                " JOIN Linha ON Linha.Id = Horario.Linha_Id",
                       .Order = "DescontoViagem.Id"},
        juntar(Chaves("DescontoViagem.Id", "DescontoViagem.Desconto_Id"), {
            {.FieldName = "Viagem_Id", .Origin = "DescontoViagem.Viagem_Id", .DataType = ftInteger,
             .DisplayLabel = "Viagem", .Flags = ffInsert | ffModify | ffHistory | ffHide | ffRequired},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field& f, const QString& t) { Linha_CodigoSetText(f, t, [this] { ResolverViagem(); }); }},
            {.FieldName = "Viagem_DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
             .DisplayLabel = "Data saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.DataSetText(f, t.trimmed());
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 8, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.HoraSetText(f, t.trimmed());
                 ResolverViagem();
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.EnumSetText(f, t.trimmed(), SSentidos);
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = ffReadOnly},
            Tipo("DescontoViagem.Tipo", 10),
        }));

    const auto secao = [this, &evento](const char* prefixo) {
        const QString p = QLatin1String(prefixo);
        return [this, &evento, p](Field&, const QString& t) {
            evento.SeccionamentoSetText(*Itinerario.DS, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                        p + QStringLiteral("_Nome"), t, false);
        };
    };
    descrever(Itinerario, {.TableName = "DescontoItinerario",
                           .Joins = "LEFT JOIN Seccionamento AS SeccInicial"
                                    " ON SeccInicial.Id = DescontoItinerario.Seccionamento_Id_Inicial"
                                    " LEFT JOIN Seccionamento AS SeccFinal"
                                    " ON SeccFinal.Id = DescontoItinerario.Seccionamento_Id_Final",
                           .Order = "SeccInicial.Codigo, SeccFinal.Codigo"},
        juntar(Chaves("DescontoItinerario.Id", "DescontoItinerario.Desconto_Id"), {
            {.FieldName = "SeccInicial_Id", .Origin = "DescontoItinerario.Seccionamento_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Origem", .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Origem", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("SeccInicial")},
            {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "SeccFinal_Id", .Origin = "DescontoItinerario.Seccionamento_Id_Final",
             .DataType = ftInteger, .DisplayLabel = "Destino", .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("SeccFinal")},
            {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
            Percentual("DescontoItinerario.Percentagem", 8),
            Tipo("DescontoItinerario.Tipo", 8),
        }));

    descrever(Aproveitamento, {.TableName = "DescontoAproveitamento", .Order = "DescontoAproveitamento.Tipo"},
        juntar(Chaves("DescontoAproveitamento.Id", "DescontoAproveitamento.Desconto_Id"), {
            {.FieldName = "Tipo", .Origin = "DescontoAproveitamento.Tipo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Tipo", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory,
             .OnSetText = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), SAproveitamentos); }},
            Percentual("DescontoAproveitamento.Percentagem", 10),
        }));
    dsDescontoAproveitamentoSeccionamento->setIdField(QStringLiteral("Id"));
    dsDescontoAproveitamentoSeccionamento->Metadata().Describe(
        {.TableName = "DescontoAproveitamentoSeccionamento",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = DescontoAproveitamentoSeccionamento.Seccionamento_Id"}, {
        {.FieldName = "Id", .Origin = "DescontoAproveitamentoSeccionamento.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Desconto_Id", .Origin = "DescontoAproveitamentoSeccionamento.Desconto_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "DescontoAproveitamentoSeccionamento.Seccionamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHistory | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Seccionamento", .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             evento.SeccionamentoSetText(*dsDescontoAproveitamentoSeccionamento, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         t, true);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .Flags = ffReadOnly},
    });

    descrever(Poltrona, {.TableName = "DescontoPoltrona", .Order = "DescontoPoltrona.Poltrona"},
        juntar(Chaves("DescontoPoltrona.Id", "DescontoPoltrona.Desconto_Id"), {
            {.FieldName = "Poltrona", .Origin = "DescontoPoltrona.Poltrona", .DataType = ftInteger,
             .DisplayLabel = "Poltrona", .DisplayWidth = 10, .Flags = ffInsert | ffModify | ffHistory | ffRequired},
            Percentual("DescontoPoltrona.Percentagem", 10),
            Tipo("DescontoPoltrona.Tipo", 10, true),
        }));

    descrever(Agencia, {.TableName = "DescontoAgencia",
                        .Joins = "LEFT JOIN Seccionamento AS SeccAgencia"
                                 " ON SeccAgencia.Id = DescontoAgencia.Seccionamento_Id_Agencia",
                        .Order = "DescontoAgencia.Id"},
        juntar(Chaves("DescontoAgencia.Id", "DescontoAgencia.Desconto_Id"), {
            {.FieldName = "Agencia_Id", .Origin = "DescontoAgencia.Seccionamento_Id_Agencia", .DataType = ftInteger,
             .DisplayLabel = "Agência", .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "Agencia_Codigo", .Origin = "SeccAgencia.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Agência", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.SeccionamentoAgenciaSetText(*Agencia.DS, QStringLiteral("Agencia_Id"),
                                                    QStringLiteral("Agencia_Codigo"), QStringLiteral("Agencia_Nome"),
                                                    t, false);
             }},
            {.FieldName = "Agencia_Nome", .Origin = "SeccAgencia.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
            Tipo("DescontoAgencia.Tipo", 10),
        }));

    descrever(Funcionario, {.TableName = "DescontoFuncionario",
                            .Joins = "LEFT JOIN (SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.NomeUsual"
                                     " FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id)"
                                     " AS Funcionario ON Funcionario.Id = DescontoFuncionario.Pessoa_Id_Funcionario",
                            .Order = "DescontoFuncionario.Id"},
        juntar(Chaves("DescontoFuncionario.Id", "DescontoFuncionario.Desconto_Id"), {
            {.FieldName = "Funcionario_Id", .Origin = "DescontoFuncionario.Pessoa_Id_Funcionario",
             .DataType = ftInteger, .DisplayLabel = "Funcionário", .Flags = ffInsert | ffModify | ffHistory | ffHide},
            {.FieldName = "Funcionario_Codigo", .Origin = "Funcionario.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.FuncionarioSetText(*Funcionario.DS, QStringLiteral("Funcionario_Id"),
                                           QStringLiteral("Funcionario_Codigo"), QString(),
                                           QStringLiteral("Funcionario_Nome"), t, QString());
             }},
            {.FieldName = "Funcionario_Nome", .Origin = "Funcionario.NomeUsual", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 30, .Flags = ffReadOnly},
            Tipo("DescontoFuncionario.Tipo", 10, true),
        }));
    // clang-format on

    // The grids' searches and pick lists, once their columns exist.
    const auto aoAbrir = [this](TLista& l, std::initializer_list<const char*> busca,
                                std::initializer_list<std::pair<const char*, QStringList>> escolhas) {
        std::vector<const char*> b(busca);
        std::vector<std::pair<const char*, QStringList>> e(escolhas);
        FEventos.Ligar(l.DS->AfterOpen, [&l, b, e](DataSet&) {
            for (const char* c : b)
                l.Grade->SetButtonStyle(QLatin1String(c), cbsEllipsis);
            for (const auto& [c, itens] : e)
                l.Grade->SetPickList(QLatin1String(c), itens);
        });
    };
    aoAbrir(Conexao, {"HorarioConexao_Id"}, {});
    aoAbrir(Linha, {"Linha_Codigo"}, {{"Tipo", STipos}});
    aoAbrir(Categoria, {"TipoVeiculo_Id"}, {});
    aoAbrir(Horario, {"Linha_Codigo", "Horario_HoraSaida"}, {{"Horario_Sentido", SSentidos}, {"Tipo", STipos}});
    aoAbrir(Viagem, {"Linha_Codigo", "Viagem_HoraSaida"}, {{"Horario_Sentido", SSentidos}, {"Tipo", STipos}});
    aoAbrir(Itinerario, {"SeccInicial_Codigo", "SeccFinal_Codigo"}, {{"Tipo", STipos}});
    aoAbrir(Aproveitamento, {}, {{"Tipo", SAproveitamentos}});
    aoAbrir(Agencia, {"Agencia_Codigo"}, {{"Tipo", STipos}});
    aoAbrir(Funcionario, {"Funcionario_Codigo"}, {});

    // Each list's checks of its own row before it is posted, and those that read the rule's stored
    // rows inside its write, under the rule's lock.
    struct TRegras {
        TLista* Lista;
        const char* Tabela;
        bool Maiusculas;
        bool RegraExcecao;
        TChaveLista Chave;
    };
    const TRegras regras[] = {
        {&Conexao, "DescontoConexao", true, false, {{"HorarioConexao_Id", "HorarioConexao_Id"}}},
        {&Linha, "DescontoLinha", true, true, {{"Linha_Id", "Linha_Id"}}},
        {&Categoria, "DescontoCategoria", true, false, {{"TipoVeiculo_Id", "TipoVeiculo_Id"}}},
        {&Horario, "DescontoHorario", true, true, {}},
        {&Viagem, "DescontoViagem", true, true, {}},
        {&Itinerario,
         "DescontoItinerario",
         true,
         true,
         {{"Seccionamento_Id_Inicial", "SeccInicial_Id"}, {"Seccionamento_Id_Final", "SeccFinal_Id"}}},
        {&Aproveitamento, "DescontoAproveitamento", false, false, {}},
        {&Poltrona, "DescontoPoltrona", false, false, {{"Poltrona", "Poltrona"}}},
        {&Agencia, "DescontoAgencia", true, true, {{"Seccionamento_Id_Agencia", "Agencia_Id"}}},
        {&Funcionario, "DescontoFuncionario", true, false, {{"Pessoa_Id_Funcionario", "Funcionario_Id"}}},
    };
    for (const TRegras& r : regras) {
        TKyZDataSet* ds = r.Lista->DS;
        FEventos.Ligar(ds->BeforePost,
                       [this, ds, maiusculas = r.Maiusculas](DataSet&) { VerificarSalvarLista(*ds, maiusculas); });
        FCiclo->LigarLista(ds, [this, ds, r] { VerificarGravacaoLista(*ds, r.Tabela, r.RegraExcecao, r.Chave); });
    }
    FCiclo->LigarLista(dsDescontoAproveitamentoSeccionamento);
}

void TFCadDesconto::VerificarSalvarLista(TKyZDataSet& DS, bool Maiusculas)
{
    if (&DS == Itinerario.DS
        && DS.FieldByName(QStringLiteral("SeccInicial_Id")).Value().toInt()
               == DS.FieldByName(QStringLiteral("SeccFinal_Id")).Value().toInt())
        RaiseError(QStringLiteral("Não é permitido itinerário com seccionamento inicial e final iguais."));
    if (Field* p = DS.FindField(QStringLiteral("Percentagem")); p && (&DS == Itinerario.DS || &DS == Poltrona.DS))
        VerificarPercentualDesconto(*p, QStringLiteral("Percentual"));
    if (Maiusculas)
        UpperCaseFields(DS);
}

void TFCadDesconto::VerificarGravacaoLista(TKyZDataSet& DS, const char* Tabela, bool RegraExcecao,
                                           const TChaveLista& Chave)
{
    SqlConnection& c = *DS.Connection();
    if (RegraExcecao)
        VerificarRegraExcecao(c, Tabela, RegraAtual(), DS.FieldByName(QStringLiteral("Tipo")).AsString());
    if (Chave.empty())
        return;
    std::vector<std::pair<const char*, Variant>> valores;
    for (const auto& [coluna, campo] : Chave)
        valores.emplace_back(coluna, DS.FieldByName(QLatin1String(campo)).Value());
    const int id = DS.State() == TDataSetState::dsInsert ? 0 : DS.FieldByName(QStringLiteral("Id")).AsInteger();
    VerificarDuplicado(c, Tabela, RegraAtual(), id, valores);
}

void TFCadDesconto::Linha_CodigoSetText(Field& Sender, const QString& Text, const std::function<void()>& Resolver)
{
    DefinirLinhaCodigoLista(DM->Connection, Sender, Text, Resolver);
}

void TFCadDesconto::ResolverHorario()
{
    ResolverHorarioLista(*Horario.DS);
}

void TFCadDesconto::ResolverViagem()
{
    TKyZDataSet& ds = *Viagem.DS;
    ds.ForceValue(QStringLiteral("Viagem_Id"), Variant::null());
    ds.ForceValue(QStringLiteral("Viagem_Descricao"), Variant::null());
    const auto v = ResolverViagemDesconto(*ds.Connection(), ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                          ds.FieldByName(QStringLiteral("Horario_Sentido")).AsString(),
                                          ds.FieldByName(QStringLiteral("Viagem_DataSaida")).Value(),
                                          ds.FieldByName(QStringLiteral("Viagem_HoraSaida")).Value());
    if (!v)
        return;
    ds.ForceValue(QStringLiteral("Viagem_Id"), Variant(v->Id));
    ds.ForceValue(QStringLiteral("Viagem_Descricao"), Variant(v->Descricao));
}

void TFCadDesconto::navDescontoHorarioNovoClick()
{
    Horario.Navegador->Button(nbsInsert)->Click();
}

void TFCadDesconto::navDescontoViagemNovaClick()
{
    Viagem.Navegador->Button(nbsInsert)->Click();
}

void TFCadDesconto::grdDescontoConexaoEditButtonClick()
{
    THorarioConexao h;
    if (!BuscaNaColuna(*Conexao.Grade, "HorarioConexao_Id")
        || !GetBusca().HorarioConexao(h, QStringLiteral("HorarioConexao.Matriz")))
        return;
    const TItemDesconto c = ConexaoMatrizDesconto(*Conexao.DS->Connection(), h.Id);
    PreencherDaBusca(*Conexao.DS,
                     {{"HorarioConexao_Id", Variant(c.Id)}, {"HorarioConexao_Descricao", Variant(c.Descricao)}});
}

void TFCadDesconto::grdDescontoLinhaEditButtonClick()
{
    TLinha l;
    if (BuscaNaColuna(*Linha.Grade, "Linha_Codigo") && GetBusca().Linha(l, false))
        PreencherDaBusca(*Linha.DS, {{"Linha_Id", Variant(l.Id)},
                                     {"Linha_Codigo", Variant(l.Codigo)},
                                     {"Linha_Descricao", Variant(l.Descricao)}});
}

void TFCadDesconto::grdDescontoCategoriaEditButtonClick()
{
    TTipoVeiculo t;
    if (BuscaNaColuna(*Categoria.Grade, "TipoVeiculo_Id") && GetBusca().TipoVeiculo(t, false))
        PreencherDaBusca(*Categoria.DS,
                         {{"TipoVeiculo_Id", Variant(t.Id)}, {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
}

void TFCadDesconto::grdDescontoHorarioEditButtonClick()
{
    TKyZDataSet& ds = *Horario.DS;
    if (BuscaNaColuna(*Horario.Grade, "Linha_Codigo")) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        PreencherDaBusca(ds, {{"Linha_Codigo", Variant(l.Codigo)}});
        ResolverHorario();
        return;
    }
    if (!BuscaNaColuna(*Horario.Grade, "Horario_HoraSaida"))
        return;
    THorario h;
    const QString linha = ds.Active() ? ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString() : QString();
    if (!(linha.isEmpty() ? LocalizarHorario(h, QString()) : GetBusca().HorarioLinha(h, linha)))
        return;
    PreencherDaBusca(ds, {{"Linha_Codigo", Variant(h.Linha.Codigo.isEmpty() ? linha : h.Linha.Codigo)},
                          {"Horario_HoraSaida", Variant(h.HoraSaida.timePart())},
                          {"Horario_Sentido", Variant(h.Sentido)}});
    ResolverHorario();
}

void TFCadDesconto::grdDescontoViagemEditButtonClick()
{
    TKyZDataSet& ds = *Viagem.DS;
    if (BuscaNaColuna(*Viagem.Grade, "Linha_Codigo")) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        PreencherDaBusca(ds, {{"Linha_Codigo", Variant(l.Codigo)}});
        ResolverViagem();
        return;
    }
    if (!BuscaNaColuna(*Viagem.Grade, "Viagem_HoraSaida"))
        return;
    TViagem v;
    if (!LocalizarViagem(v, QString()))
        return;
    PreencherDaBusca(ds, {{"Linha_Codigo", Variant(v.Linha.Codigo)},
                          {"Viagem_DataSaida", Variant(v.DataSaida.datePart())},
                          {"Viagem_HoraSaida", Variant(v.HoraSaida.timePart())},
                          {"Horario_Sentido", Variant(v.Horario_Sentido)}});
    ResolverViagem();
}

void TFCadDesconto::grdDescontoItinerarioEditButtonClick()
{
    for (const char* papel : {"SeccInicial", "SeccFinal"}) {
        const QByteArray codigo = QByteArray(papel) + "_Codigo";
        if (!BuscaNaColuna(*Itinerario.Grade, codigo.constData()))
            continue;
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, false))
            return;
        const QByteArray id = QByteArray(papel) + "_Id";
        const QByteArray nome = QByteArray(papel) + "_Nome";
        PreencherDaBusca(*Itinerario.DS, {{id.constData(), Variant(s.Id)},
                                          {codigo.constData(), Variant(s.Codigo)},
                                          {nome.constData(), Variant(s.Nome)}});
        return;
    }
}

void TFCadDesconto::grdDescontoAgenciaEditButtonClick()
{
    TSeccionamento s;
    if (BuscaNaColuna(*Agencia.Grade, "Agencia_Codigo") && GetBusca().SeccionamentoAgencia(s, false))
        PreencherDaBusca(
            *Agencia.DS,
            {{"Agencia_Id", Variant(s.Id)}, {"Agencia_Codigo", Variant(s.Codigo)}, {"Agencia_Nome", Variant(s.Nome)}});
}

void TFCadDesconto::grdDescontoFuncionarioEditButtonClick()
{
    TFuncionario f;
    if (BuscaNaColuna(*Funcionario.Grade, "Funcionario_Codigo") && GetBusca().Funcionario(f, false, QString()))
        PreencherDaBusca(*Funcionario.DS, {{"Funcionario_Id", Variant(f.Id)},
                                           {"Funcionario_Codigo", Variant(f.Codigo)},
                                           {"Funcionario_Nome", Variant(f.NomeUsual)}});
}

void TFCadDesconto::edtAproveitamentoSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    TKyZDataSet& ds = *dsDescontoAproveitamentoSeccionamento;
    if (!ds.Active())
        ds.Open();
    // The rule's one section row, made when it has none, saved at once.
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.EnsureEditing();
    ds.ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    ds.ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    ds.ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
    ds.Post();
}
