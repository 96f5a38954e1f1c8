// The scope lists of the coupon registry, its cancellation page and the tickets that used it: their
// pages, field tables, searches and checks.

#include "uCadCupomDesconto.h"

#include "DataModule.h"
#include "Descontos.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyDBUtils.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLocalizarHorarioDlg.h"
#include "uLocalizarViagemDlg.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"

#include <QLayout>
#include <QMenu>

namespace cadCupomListas {

const QStringList SSentidos = {QStringLiteral("Ida"), QStringLiteral("Volta")};
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

std::vector<TKyMetaFieldDef> Chaves(const char* Id, const char* Cupom)
{
    return {{.FieldName = "Id", .Origin = Id, .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CupomDesconto_Id",
             .Origin = Cupom,
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory}};
}

} // namespace cadCupomListas

TFormCadCupomDesconto::TLista TFormCadCupomDesconto::CriarLista(const char* Tabela, const char* Titulo,
                                                                const char* Subtitulo)
{
    using namespace cadCupomListas;
    TLista l;
    const QByteArray t(Tabela);
    const QByteArray pagina = "pag" + t;
    const QByteArray navegador = "nav" + t;
    const QByteArray grade = "grd" + t;
    l.DS = CriarDetalhe(Tabela, l.Fonte, QStringLiteral("CupomDesconto_Id"));
    l.DS->setIdField(QStringLiteral("Id"));
    l.Pagina = MontarPagina(
        this, {.Name = pagina.constData(),
               .Title = Titulo,
               .Subtitle = Subtitulo,
               .Source = l.Fonte,
               .Rows = {
                   {.Kind = ckNavigator, .Name = navegador.constData(), .Buttons = kBotoes, .Into = &l.Navegador},
                   {.Kind = ckGrid, .Name = grade.constData(), .Into = &l.Grade},
               }});
    l.Grade->setToolTip(QStringLiteral("Pressione SHIFT+F3 para localizar"));
    return l;
}

void TFormCadCupomDesconto::CriarPaginasListas()
{
    Categoria = CriarLista("CupomDescontoCategoria", "Categoria", "Define as categorias para o cupom de desconto.");
    Linha = CriarLista("CupomDescontoLinha", "Linha", "Define as linhas para o cupom de desconto.");
    Horario = CriarLista("CupomDescontoHorario", "Horário", "Define os horários para o cupom de desconto.");
    Viagem = CriarLista("CupomDescontoViagem", "Viagem", "Define as viagens para o cupom de desconto.");
    Itinerario = CriarLista("CupomDescontoItinerario", "Itinerário", "Define os itinerários para o cupom de desconto.");
    Poltrona = CriarLista("CupomDescontoPoltrona", "Poltrona", "Define as poltronas para o cupom de desconto.");
    Agencia = CriarLista("CupomDescontoAgencia", "Agência", "Define as agências para receber o cupom de desconto.");
    for (TLista* l : {&Categoria, &Linha, &Itinerario, &Poltrona, &Agencia})
        l->Grade->setCharCase(ecUpperCase);

    dsCupomDescontoCancelado =
        CriarDetalhe("CupomDescontoCancelado", dtsCupomDescontoCancelado, QStringLiteral("CupomDesconto_Id"));
    // clang-format off
    pagCancelado = MontarPagina(this, {.Name = "pagCancelado", .Title = "Cancelado",
        .Subtitle = "Informações de cancelamento do cupom de desconto.", .Source = dtsCupomDescontoCancelado,
        .Rows = {
            {.Kind = ckEdit, .Name = "edtCanceladoDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtCanceladoUsuario_Id", .Field = "Usuario_Id", .Caption = "Usuário", .Width = 8,
             .ReadOnly = true},
            {.Kind = ckEdit, .Name = "edtCanceladoUsuario_Nome", .Field = "Usuario_Nome", .Beside = true,
             .ReadOnly = true},
            {.Kind = ckMemo, .Name = "mmoCanceladoObservacao", .Field = "Observacao",
             .Caption = "Motivo ( Observação )", .ReadOnly = true, .Lines = 4},
        }});
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagem",
        .Subtitle = "Passagens que utilizaram o cupom de desconto.", .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on
    cdsPassagem = new TKyClientDataSet(this);
    cdsPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    PrepararPassagensCupom(*cdsPassagem);
    dtsPassagem = new TKyDataSource(cdsPassagem, this);
    dtsPassagem->setAutoEdit(false);
    grdPassagem->setDataSource(dtsPassagem);
    grdPassagem->setReadOnly(true);
    auto* rodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(rodape);
    rodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* c :
         {"Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaDeEmbarque", "Intermediacao", "Descontos", "TotalPago"})
        rodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    {
        TKywwNavButton* b =
            navPassagem->AddButton(QStringLiteral("navPassagemDetalhes"), QStringLiteral("Detalhes da passagem"),
                                   style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
        VincularServico<IDetalhePassagem>(b);
    }
    QMenu* menu = grdPassagem->PrepareContextMenu();
    QAction* exportar = menu->addAction(QStringLiteral("Exportar"));
    KyConnect(exportar, &QAction::triggered, this, [this] {
        TKyExportOptions opcoes;
        opcoes.Aguardar = true;
        KyExportarGrade(*grdPassagem, opcoes);
    });

    Categoria.Grade->OnEditButtonClick = [this](TDBGrid&) { grdCategoriaEditButtonClick(); };
    Linha.Grade->OnEditButtonClick = [this](TDBGrid&) { grdLinhaEditButtonClick(); };
    Horario.Grade->OnEditButtonClick = [this](TDBGrid&) { grdHorarioEditButtonClick(); };
    Viagem.Grade->OnEditButtonClick = [this](TDBGrid&) { grdViagemEditButtonClick(); };
    Itinerario.Grade->OnEditButtonClick = [this](TDBGrid&) { grdItinerarioEditButtonClick(); };
    Agencia.Grade->OnEditButtonClick = [this](TDBGrid&) { grdAgenciaEditButtonClick(); };
    // "Novo" of schedules and trips: the locator first, its choice appended as a row.
    Horario.Navegador->BeforeAction = [this](TKywwNavButtonStyle s) {
        if (s != nbsInsert)
            return;
        THorario h;
        if (!LocalizarHorario(h, QString()))
            throw EAbort();
        Horario.DS->Append();
        Horario.DS->ForceValue(QStringLiteral("Linha_Codigo"), Variant(h.Linha.Codigo));
        Horario.DS->ForceValue(QStringLiteral("Horario_HoraSaida"), Variant(h.HoraSaida.timePart()));
        Horario.DS->ForceValue(QStringLiteral("Horario_Sentido"), Variant(h.Sentido));
        ResolverHorario();
        throw EAbort();
    };
    Viagem.Navegador->BeforeAction = [this](TKywwNavButtonStyle s) {
        if (s != nbsInsert)
            return;
        TViagem v;
        if (!LocalizarViagem(v, QString()))
            throw EAbort();
        Viagem.DS->Append();
        Viagem.DS->ForceValue(QStringLiteral("Linha_Codigo"), Variant(v.Linha.Codigo));
        Viagem.DS->ForceValue(QStringLiteral("Viagem_DataSaida"), Variant(v.DataSaida.datePart()));
        Viagem.DS->ForceValue(QStringLiteral("Viagem_HoraSaida"), Variant(v.HoraSaida.timePart()));
        Viagem.DS->ForceValue(QStringLiteral("Horario_Sentido"), Variant(v.Horario_Sentido));
        ResolverViagem();
        throw EAbort();
    };
}

void TFormCadCupomDesconto::PrepararListas()
{
    using namespace cadCupomListas;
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
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const auto linhaCodigo = [this](TLista& l, std::function<void()> resolver) {
        return [&l, resolver](Field& f, const QString& t) {
            DefinirLinhaCodigoLista(*l.DS->Connection(), f, t, resolver);
        };
    };

    // clang-format off
    descrever(Categoria, {.TableName = "CupomDescontoCategoria",
                          .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = CupomDescontoCategoria.TipoVeiculo_Id",
                          .Order = "CupomDescontoCategoria.Id"},
        juntar(Chaves("CupomDescontoCategoria.Id", "CupomDescontoCategoria.CupomDesconto_Id"), {
            {.FieldName = "TipoVeiculo_Id", .Origin = "CupomDescontoCategoria.TipoVeiculo_Id", .DataType = ftInteger,
             .DisplayLabel = "Tipo de veículo", .DisplayWidth = 10, .Flags = editado | ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.LookupSetText(f, Categoria.DS->FieldByName(QStringLiteral("TipoVeiculo_Descricao")),
                                      QStringLiteral("Id"), QStringLiteral("Descricao_Empresa"),
                                      QStringLiteral("TipoVeiculo"), QString(), t.trimmed(),
                                      QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"));
             }},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição tipo veículo", .DisplayWidth = 90, .Flags = ffReadOnly},
        }));

    descrever(Linha, {.TableName = "CupomDescontoLinha",
                      .Joins = "LEFT JOIN Linha ON Linha.Id = CupomDescontoLinha.Linha_Id"
                               " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                               " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id",
                      .Order = "CupomDescontoLinha.Id"},
        juntar(Chaves("CupomDescontoLinha.Id", "CupomDescontoLinha.CupomDesconto_Id"), {
            {.FieldName = "Linha_Id", .Origin = "CupomDescontoLinha.Linha_Id", .DataType = ftInteger,
             .DisplayLabel = "Linha", .Flags = editado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field&, const QString& t) {
                 evento.LinhaSetText(*Linha.DS, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                     QStringLiteral("Linha_Descricao"), t);
             }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição da linha", .DisplayWidth = 92, .Flags = ffReadOnly},
        }));

    descrever(Horario, {.TableName = "CupomDescontoHorario",
                        .Joins = "LEFT JOIN Horario ON Horario.Id = CupomDescontoHorario.Horario_Id"
                                 " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id",
                        .Order = "CupomDescontoHorario.Id"},
        juntar(Chaves("CupomDescontoHorario.Id", "CupomDescontoHorario.CupomDesconto_Id"), {
            {.FieldName = "Horario_Id", .Origin = "CupomDescontoHorario.Horario_Id", .DataType = ftInteger,
             .DisplayLabel = "Horário", .Flags = editado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = linhaCodigo(Horario, [this] { ResolverHorario(); })},
            {.FieldName = "Horario_HoraSaida", .Origin = "Horario.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.HoraSetText(f, t.trimmed());
                 ResolverHorario();
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.EnumSetText(f, t.trimmed(), SSentidos);
                 ResolverHorario();
             }},
            {.FieldName = "Horario_Descricao", .Origin = "Func_HorarioDescricao(Horario.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 70, .Flags = ffReadOnly},
        }));

    descrever(Viagem, {.TableName = "CupomDescontoViagem",
                       .Joins = "LEFT JOIN Viagem ON Viagem.Id = CupomDescontoViagem.Viagem_Id"
                                " LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                                " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id",
                       .Order = "CupomDescontoViagem.Id"},
        juntar(Chaves("CupomDescontoViagem.Id", "CupomDescontoViagem.CupomDesconto_Id"), {
            {.FieldName = "Viagem_Id", .Origin = "CupomDescontoViagem.Viagem_Id", .DataType = ftInteger,
             .DisplayLabel = "Viagem", .Flags = editado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Linha", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = linhaCodigo(Viagem, [this] { ResolverViagem(); })},
            {.FieldName = "Viagem_DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
             .DisplayLabel = "Data saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.DataSetText(f, t.trimmed());
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime,
             .DisplayLabel = "Hora saída", .DisplayWidth = 10, .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.HoraSetText(f, t.trimmed());
                 ResolverViagem();
             }},
            {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Sentido", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = [this, &evento](Field& f, const QString& t) {
                 evento.EnumSetText(f, t.trimmed(), SSentidos);
                 ResolverViagem();
             }},
            {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(Viagem.Id)", .DataType = ftString,
             .Size = 255, .DisplayLabel = "Descrição", .DisplayWidth = 59, .Flags = ffReadOnly},
        }));

    const auto secao = [&evento](TLista& l, const char* prefixo) {
        const QString p = QLatin1String(prefixo);
        return [&l, &evento, p](Field&, const QString& t) {
            evento.SeccionamentoSetText(*l.DS, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                        p + QStringLiteral("_Nome"), t, false);
        };
    };
    descrever(Itinerario, {.TableName = "CupomDescontoItinerario",
                           .Joins = "LEFT JOIN Seccionamento AS SeccInicial"
                                    " ON SeccInicial.Id = CupomDescontoItinerario.Seccionamento_Id_Inicial"
                                    " LEFT JOIN Seccionamento AS SeccFinal"
                                    " ON SeccFinal.Id = CupomDescontoItinerario.Seccionamento_Id_Final",
                           .Order = "SeccInicial.Codigo, SeccFinal.Codigo"},
        juntar(Chaves("CupomDescontoItinerario.Id", "CupomDescontoItinerario.CupomDesconto_Id"), {
            {.FieldName = "SeccInicial_Id", .Origin = "CupomDescontoItinerario.Seccionamento_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Origem", .Flags = editado | ffHide},
            {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Origem", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = secao(Itinerario, "SeccInicial")},
            {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 40, .Flags = ffReadOnly},
            {.FieldName = "SeccFinal_Id", .Origin = "CupomDescontoItinerario.Seccionamento_Id_Final",
             .DataType = ftInteger, .DisplayLabel = "Destino", .Flags = editado | ffHide},
            {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Destino", .DisplayWidth = 10, .Flags = ffRequired,
             .OnSetText = secao(Itinerario, "SeccFinal")},
            {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome", .DisplayWidth = 40, .Flags = ffReadOnly},
        }));

    descrever(Poltrona, {.TableName = "CupomDescontoPoltrona", .Order = "CupomDescontoPoltrona.Poltrona"},
        juntar(Chaves("CupomDescontoPoltrona.Id", "CupomDescontoPoltrona.CupomDesconto_Id"), {
            {.FieldName = "Poltrona", .Origin = "CupomDescontoPoltrona.Poltrona", .DataType = ftInteger,
             .DisplayLabel = "Poltrona", .DisplayWidth = 10, .Flags = editado | ffRequired},
        }));

    descrever(Agencia, {.TableName = "CupomDescontoAgencia",
                        .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = CupomDescontoAgencia.Seccionamento_Id",
                        .Order = "CupomDescontoAgencia.Id"},
        juntar(Chaves("CupomDescontoAgencia.Id", "CupomDescontoAgencia.CupomDesconto_Id"), {
            {.FieldName = "Seccionamento_Id", .Origin = "CupomDescontoAgencia.Seccionamento_Id", .DataType = ftInteger,
             .DisplayLabel = "Agência", .Flags = editado | ffHide | ffRequired},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = secao(Agencia, "Seccionamento")},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Seccionamento", .DisplayWidth = 35, .Flags = ffReadOnly},
            {.FieldName = "QuantidadeMaxima", .Origin = "CupomDescontoAgencia.QuantidadeMaxima", .DataType = ftInteger,
             .DisplayLabel = "Quantidade", .DisplayWidth = 12, .DefaultValue = 0, .Flags = editado | ffRequired},
        }));
    // clang-format on

    dsCupomDescontoCancelado->Metadata().Describe(
        {.TableName = "CupomDescontoCancelado",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDescontoCancelado.Usuario_Id",
         .Order = "CupomDescontoCancelado.Id"},
        {
            {.FieldName = "Id",
             .Origin = "CupomDescontoCancelado.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CupomDesconto_Id",
             .Origin = "CupomDescontoCancelado.CupomDesconto_Id",
             .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "DataHoraRegistro",
             .Origin = "CupomDescontoCancelado.DataHoraRegistro",
             .DataType = ftDateTime,
             .DisplayLabel = "Data e hora de registro",
             .Flags = ffReadOnly},
            {.FieldName = "Usuario_Id",
             .Origin = "CupomDescontoCancelado.Usuario_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Usuário",
             .Flags = ffReadOnly},
            {.FieldName = "Usuario_Nome",
             .Origin = "Usuarios.Nome",
             .DataType = ftString,
             .Size = 100,
             .DisplayLabel = "Nome",
             .Flags = ffReadOnly},
            {.FieldName = "Observacao",
             .Origin = "CupomDescontoCancelado.Observacao",
             .DataType = ftString,
             .Size = 255,
             .DisplayLabel = "Motivo ( Observação )",
             .Flags = ffReadOnly},
        });

    const auto aoAbrir = [this](TLista& l, std::initializer_list<const char*> busca, bool sentido) {
        std::vector<const char*> b(busca);
        FEventos.Ligar(l.DS->AfterOpen, [&l, b, sentido](DataSet&) {
            for (const char* c : b)
                l.Grade->SetButtonStyle(QLatin1String(c), cbsEllipsis);
            if (sentido)
                l.Grade->SetPickList(QStringLiteral("Horario_Sentido"), SSentidos);
        });
    };
    aoAbrir(Categoria, {"TipoVeiculo_Id"}, false);
    aoAbrir(Linha, {"Linha_Codigo"}, false);
    aoAbrir(Horario, {"Linha_Codigo", "Horario_HoraSaida"}, true);
    aoAbrir(Viagem, {"Linha_Codigo", "Viagem_HoraSaida"}, true);
    aoAbrir(Itinerario, {"SeccInicial_Codigo", "SeccFinal_Codigo"}, false);
    aoAbrir(Agencia, {"Seccionamento_Codigo"}, false);

    // Each list under the freeze; the duplicate tests read the coupon's stored rows inside the
    // row's write, under the coupon's lock; a changed row (not agencies) is logged there too.
    struct TRegras {
        TLista* Lista;
        const char* Tabela;
        bool Maiusculas;
        const char* Coluna;
        const char* Campo;
        bool Log;
    };
    const TRegras regras[] = {
        {&Categoria, "CupomDescontoCategoria", true, "TipoVeiculo_Id", "TipoVeiculo_Id", true},
        {&Linha, "CupomDescontoLinha", true, "Linha_Id", "Linha_Id", true},
        {&Horario, "CupomDescontoHorario", false, nullptr, nullptr, true},
        {&Viagem, "CupomDescontoViagem", false, nullptr, nullptr, true},
        {&Itinerario, "CupomDescontoItinerario", true, nullptr, nullptr, true},
        {&Poltrona, "CupomDescontoPoltrona", true, nullptr, nullptr, true},
        {&Agencia, "CupomDescontoAgencia", true, nullptr, nullptr, false},
    };
    for (const TRegras& r : regras) {
        TKyZDataSet* ds = r.Lista->DS;
        if (r.Maiusculas)
            FEventos.Ligar(ds->BeforePost, [ds](DataSet&) { UpperCaseFields(*ds); });
        FCiclo->LigarLista(ds, [this, ds, r] {
            if (r.Coluna) {
                const int id =
                    ds->State() == TDataSetState::dsInsert ? 0 : ds->FieldByName(QStringLiteral("Id")).AsInteger();
                VerificarDuplicadoCupom(*ds->Connection(), r.Tabela, CupomAtual(), id, r.Coluna,
                                        ds->FieldByName(QLatin1String(r.Campo)).Value());
            }
            if (r.Log && ds->State() == TDataSetState::dsEdit)
                DM->LogSistemaCupomDesconto(*ds, ds->FieldByName(QStringLiteral("CupomDesconto_Id")));
        });
        ds->OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
            if (e.ErrorCode() == ErrorDuplicateKey)
                RaiseError(QStringLiteral("Registro duplicado."));
        };
    }
}

void TFormCadCupomDesconto::ResolverHorario()
{
    ResolverHorarioLista(*Horario.DS);
}

void TFormCadCupomDesconto::ResolverViagem()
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

void TFormCadCupomDesconto::grdCategoriaEditButtonClick()
{
    TTipoVeiculo t;
    if (BuscaNaColuna(*Categoria.Grade, "TipoVeiculo_Id") && GetBusca().TipoVeiculo(t, false))
        PreencherDaBusca(*Categoria.DS,
                         {{"TipoVeiculo_Id", Variant(t.Id)}, {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
}

void TFormCadCupomDesconto::grdLinhaEditButtonClick()
{
    TLinha l;
    if (BuscaNaColuna(*Linha.Grade, "Linha_Codigo") && GetBusca().Linha(l, false))
        PreencherDaBusca(*Linha.DS, {{"Linha_Id", Variant(l.Id)},
                                     {"Linha_Codigo", Variant(l.Codigo)},
                                     {"Linha_Descricao", Variant(l.Descricao)}});
}

void TFormCadCupomDesconto::grdHorarioEditButtonClick()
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

void TFormCadCupomDesconto::grdViagemEditButtonClick()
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

void TFormCadCupomDesconto::grdItinerarioEditButtonClick()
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

void TFormCadCupomDesconto::grdAgenciaEditButtonClick()
{
    TSeccionamento s;
    if (BuscaNaColuna(*Agencia.Grade, "Seccionamento_Codigo") && GetBusca().Seccionamento(s, false))
        PreencherDaBusca(*Agencia.DS, {{"Seccionamento_Id", Variant(s.Id)},
                                       {"Seccionamento_Codigo", Variant(s.Codigo)},
                                       {"Seccionamento_Nome", Variant(s.Nome)}});
}

void TFormCadCupomDesconto::navPassagemDetalhesClick()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    const auto texto = [this](const char* c) { return cdsPassagem->FieldByName(QLatin1String(c)).AsString(); };
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {.Codigo = texto("Codigo"), .Modelo = texto("Modelo"), .Serie = texto("Serie"), .Bilhete = texto("Bilhete")});
}
