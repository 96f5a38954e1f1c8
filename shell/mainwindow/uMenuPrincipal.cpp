/*
 * Builds the main window's menus from item tables, ties each item to its command and, after the
 * login, settles what is shown. RegistrarMenuPadrao hands the window three functions: two build
 * the menus before the login, and AjustarMenuPrincipal runs after the rights are applied. The
 * object name of an action links these phases, since itemDe uses it to find the table entry again.
 * A click goes through executar, either to an opener registered by name or to an entry of
 * ComandosEspeciais, whose commands are also written here. The SQL for pending vehicle entries and
 * the version history page complete the code.
 */
#include "uMenuPrincipal.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyEditDlg.h"
#include "KyListDlg.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "OsDesktop.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCadTraducaoFK.h"
#include "uParametro.h"
#include "uRegistros.h"
#include "uServicos.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>

#include <memory>

namespace {

// Parts the captions in an item's path; the table texts must use exactly this mark, spaces
// included, or adicionarItens takes the whole path as one caption.
const QString Separador = QStringLiteral(" \u203a ");

// The item of the tables an action stands for, by the action's name.
const TItemMenuPrincipal* itemDe(const QAction* a)
{
    // Built once, at the first call, with pointers into both tables, so the tables must stay in
    // place afterwards. Entries without a name are left out, and if a name occurs twice the later
    // entry wins, those of the parcel table coming last.
    static const QHash<QString, const TItemMenuPrincipal*> porNome = [] {
        QHash<QString, const TItemMenuPrincipal*> h;
        for (const auto* itens : {&ItensMenuPrincipal(), &ItensMenuEncomendas()})
            for (const TItemMenuPrincipal& i : *itens)
                if (*i.nome)
                    h.insert(QString::fromUtf8(i.nome), &i);
        return h;
    }();
    // Actions without a name, such as separators and unnamed headers, have no entry to find.
    return a->objectName().isEmpty() ? nullptr : porNome.value(a->objectName());
}

void mensagemSimples(const QString& texto)
{
    KyMessage m;
    m.type = mtCustom;
    m.text = texto;
    m.buttons = {mbOK};
    m.defaultButton = mbOK;
    KyShowMessage(m);
}

// ---- The commands that do more than open a screen ----

void consultarDigitacaoPendente()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // This form of the query also lists trips for which an earlier stop still lacks its entry. The
    // sector is read from the session at each click, so a change of sector takes effect without
    // rebuilding the menu.
    auto q = KyOpenQuery(DM->ConnectionLeitura, SqlCarroTransitoPendente(false),
                         {{"Seccionamento_Id", GetSession().GetAsInteger(QStringLiteral("Seccionamento_Id"))}});
    TServico<ICarroTransitoPendente>::Obter().ExibirCarroTransitoPendente(*q);
}

void bpeContingencia()
{
    InfoMsg(QStringLiteral("Escolha a agência que deseja fazer o atendimento do BPe em contingência."));
    TSeccionamento agencia;
    // Without an agency the command is abandoned through EAbort, so nothing below may assume an
    // empty one.
    if (!GetBusca().SeccionamentoAgencia(agencia, false))
        throw EAbort();
    // The ALP attendance is offered only while its screen is in the program; the choice is still
    // asked with the normal sale alone.
    QStringList opcoes = {QStringLiteral("Venda normal")};
    if (TServico<IAtendimentoAlpContingencia>::Registrado())
        opcoes << QStringLiteral("Atendimento de ALP");
    int opcao = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Opções"), opcoes, opcao))
        return;
    // The indexes follow the order in which opcoes was filled: 0 is the normal sale, and 1 can
    // occur only when the ALP entry was added. A new option has to go after these or the branches
    // must change with it.
    if (opcao == 0)
        TServico<IVendaContingencia>::Obter().AbrirConfirmarPassagem({agencia.Codigo});
    else if (opcao == 1)
        TServico<IAtendimentoAlpContingencia>::Obter().ExibirAtendimentoAlpBPeContingencia({agencia.Codigo});
}

void relatorioLogLGPD()
{
    // The right is asked at each click, before the opener is fetched; RaiseError leaves the
    // function, so the report does not open for a user without it.
    if (!TServico<IAcessoAuditoriaLGPD>::Obter().PossuiAcessoAuditoriaLGPD())
        RaiseError(QStringLiteral("Operação não permitida."));
    Abridor(QStringLiteral("ExibirRelLogSistemaLGPD"))();
}

void impressorasDisponiveis()
{
    QStringList nomes;
    int indice = -1;
    const QString padrao = QPrinterInfo::defaultPrinterName();
    for (const QString& nome : QPrinterInfo::availablePrinterNames()) {
        if (nome == padrao) {
            // The index is the list size before the name is added: with printers A and B, and B
            // the default, nomes holds one name at this point and indice becomes 1. Without a
            // default printer in the list it stays -1.
            indice = int(nomes.size());
            nomes << nome + QStringLiteral(" (padrão)");
        } else {
            nomes << nome;
        }
    }
    TKyListDlg::ClassExecute(QStringLiteral("Impressoras"), nomes, indice);
}

void ferramentaServidorTerminal(const QString& programa, int modo)
{
    if (!osStartTerminalServerTool(programa, modo))
        InfoMsg(QStringLiteral("\"%1\" existe somente em servidores de terminais Windows.").arg(programa));
}

// The accounts are set up with the password each user types at the next login: the stored
// passwords are hashes and are never deciphered.
void criarUsuariosTS()
{
    // Anything but an explicit Yes ends the command, and No is the default button, because the
    // update below can touch many users at once.
    if (MessageDlgDef(QStringLiteral("Confirma a criação de todos os usuários do terminal server?"), mtConfirmation,
                      {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // An empty answer (or Cancel) takes every eligible user.
    TKyEditDlg pergunta;
    pergunta.setTitle(QStringLiteral("Tipo de Geração"));
    pergunta.setCaption(QStringLiteral("Login ou Letra Inicial"));
    pergunta.setRequired(false);
    const QString filtro = pergunta.Execute() ? pergunta.Value().trimmed() : QString();
    const std::int64_t marcados = KyExecSQL(DM->Connection, QStringLiteral(R"(
        UPDATE Usuarios
          JOIN Usuarios AS Perfil ON Perfil.IdUser = Usuarios.Perfil
           SET Usuarios.CriarContaTS = 1
         WHERE Usuarios.Tipo = 'U'
           AND Usuarios.Ativo = 1
           AND COALESCE(Usuarios.Login, '') <> ''
           AND (Usuarios.SenhaHash IS NOT NULL OR COALESCE(Usuarios.Senha, '') <> '')
           AND (Usuarios.DataUltimoAcessoZoridiruvi >= DATE_SUB(CURRENT_DATE, INTERVAL 90 DAY)
                OR Usuarios.NaoExpirarSenha = 1)
           AND (:Todos = 1
                OR (:Inicial = 1 AND LEFT(Usuarios.Login, 1) = :Letra)
                OR (:Inicial = 0 AND Usuarios.Login = :Login)))"),
                                            {{"Todos", filtro.isEmpty() ? 1 : 0},
                                             {"Inicial", filtro.size() == 1 ? 1 : 0},
                                             {"Letra", filtro.left(1)},
                                             {"Login", filtro}});
    InfoMsgFmt(QStringLiteral("%d usuários terão a conta do terminal server criada no próximo acesso ao sistema."),
               {Variant(static_cast<int>(marcados))});
}

// MontarHistoricoVersoes replaces the Conteudo mark near the end; its name must match the one
// given to SubstituiCampo there.
const char* const ModeloHistoricoVersoes =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
    "<meta http-equiv=\"Content-Language\" content=\"pt-br\"><title>Tramela ZoriDiruvi :: Histórico de versões</title>"
    "<style>body { font-family: Arial, Verdana, Tahoma, Georgia; background-color: #FFFFFF; }"
    " h1 { font-size: 18pt; color: #008000; } h2 { font-size: 14pt; color: #FF0000; } h3 { font-size: 11pt; }"
    " p { font-size: 10pt; font-weight: bold; color: #008000; } ul { font-size: 9pt; }</style></head>"
    "<body><div align=\"center\"><h1>Tramela ZoriDiruvi</h1><h3>Histórico de versões</h3></div>"
    "<div align=\"justify\"><#Conteudo></div></body></html>";

void historicoVersoes()
{
    TServico<IRelatorioHtml>::Obter().ExecutarRelatorioHtmlDlg({QStringLiteral("Histórico de versões"),
                                                                QStringLiteral("Histórico de versões do sistema QBX."),
                                                                MontarHistoricoVersoes()});
}

// Gives the check a plain function without arguments, so that ComandosEspeciais can name it
// directly as a condition.
template <class I> bool registrado()
{
    return TServico<I>::Registrado();
}

bool abridorRegistrado(const char* nome)
{
    return TServico<TAbridor>::Registrado(QString::fromUtf8(nome));
}

// The result points into the static table of ComandosEspeciais and so stays valid; an unknown name
// gives nullptr, which the callers treat as a command that cannot run.
const TComandoEspecial* comandoEspecial(const char* nome)
{
    for (const TComandoEspecial& c : ComandosEspeciais())
        if (qstrcmp(c.nome, nome) == 0)
            return &c;
    return nullptr;
}

// What the item needs to run here; empty: nothing.
std::function<bool()> condicao(const TItemMenuPrincipal& item)
{
    // The result is a function rather than a bool, so the registration is looked up when the
    // condition is asked and not when it is built.
    switch (item.tipo) {
    case TTipoComando::Abridor:
    case TTipoComando::Componente: return [nome = item.comando] { return abridorRegistrado(nome); };
    case TTipoComando::Especial:
        // The command's own condition may be empty, which means that it needs nothing;
        // AjustarMenuPrincipal then binds nothing to the item.
        if (const TComandoEspecial* c = comandoEspecial(item.comando))
            return c->disponivel;
        // A name missing from the table gets a condition that always fails, unlike the empty one,
        // so the item counts as unavailable instead of doing nothing on a click.
        return [] { return false; };
    case TTipoComando::Nenhum: return {};
    }
    return {};
}

void executar(const TItemMenuPrincipal& item, TFPrincipal& janela)
{
    switch (item.tipo) {
    case TTipoComando::Abridor:
        // An empty opener is passed over, so the click then has no effect.
        if (TAbridor abrir = Abridor(QString::fromUtf8(item.comando)))
            abrir();
        return;
    case TTipoComando::Componente:
        // The user-control component answers the click itself.
        return;
    case TTipoComando::Especial:
        if (const TComandoEspecial* c = comandoEspecial(item.comando))
            c->executar(janela);
        return;
    case TTipoComando::Nenhum: return;
    }
}

// Adds the items to Raiz, creating the submenus of their paths on the way (headers have no
// name: they have no rights of their own).
void adicionarItens(QMenu* Raiz, const std::vector<TItemMenuPrincipal>& Itens, const char* Topo, TFPrincipal& Janela)
{
    // The key pairs the parent menu with the caption: items with the same path share one submenu,
    // while equal captions under different parents stay apart.
    QHash<QPair<QMenu*, QString>, QMenu*> submenus;
    for (const TItemMenuPrincipal& item : Itens) {
        // One table holds the items of several top menus, so each call picks out its own; their
        // order in the table is their order in the menu.
        if (qstrcmp(item.topo, Topo) != 0)
            continue;
        // A path "A › B › C" gives three parts: the loop opens or reuses submenu A, then B inside
        // it, and C becomes the item. A path of one part skips the loop and lands directly in
        // Raiz.
        const QStringList partes = QString::fromUtf8(item.caminho).split(Separador);
        QMenu* menu = Raiz;
        for (int i = 0; i + 1 < partes.size(); ++i) {
            // The reference is to the hash slot itself, which starts as nullptr; assigning the new
            // submenu to sub therefore also stores it for the next item.
            QMenu*& sub = submenus[{menu, partes[i]}];
            if (!sub)
                sub = menu->addMenu(partes[i]);
            menu = sub;
        }
        if (partes.last() == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(partes.last());
        // This name has to be set before the login, since the rights are matched by it and itemDe
        // later finds the table entry through it.
        a->setObjectName(QString::fromUtf8(item.nome));
        // The handler keeps a reference to the table entry, not a copy, so Itens must live as long
        // as the menu; a temporary vector must not be passed in.
        KyConnect(a, &QAction::triggered, &Janela, [&item, &Janela] { executar(item, Janela); });
    }
}

// Post-order: a submenu shows when one of its items shows; separators only between shown items.
bool ajustar(QMenu* menu)
{
    bool algum = false;
    // Holds the first separator after a shown item until another shown item follows. For shown A,
    // two separators, hidden B, shown C and a last separator, only the first separator appears:
    // the second finds one already waiting, and the last has nothing after it.
    QAction* separadorPendente = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            // Each separator starts hidden, so a second run decides afresh instead of keeping an
            // earlier result.
            a->setVisible(false);
            if (algum && !separadorPendente)
                separadorPendente = a;
            continue;
        }
        if (QMenu* sub = a->menu()) {
            // The submenu is adjusted even when its header is hidden, and its result is needed
            // before the header can be judged.
            const bool filhos = ajustar(sub);
            // A named header keeps what its rights say; an unnamed one follows its items.
            a->setVisible(filhos && (a->objectName().isEmpty() || a->isVisible()));
        }
        if (a->isVisible()) {
            if (separadorPendente)
                separadorPendente->setVisible(true);
            separadorPendente = nullptr;
            // Set only by shown items, so a separator at the top of a menu stays hidden and a menu
            // with nothing to show reports false to its parent.
            algum = true;
        }
    }
    return algum;
}

} // namespace

// Both forms return the same columns, because the extra ones of the stricter form stay inside the
// subquery and serve only its filter. The caller binds Seccionamento_Id.
QString SqlCarroTransitoPendente(bool SemPendenciaAnterior)
{
    // The second form keeps a trip for the agency only once every earlier stop of it that requires
    // the entry has one.
    const QString pendencia = SemPendenciaAnterior ? QStringLiteral(R"(,
                   ViagemItem.TempoTotal,
                   ViagemItem.Id AS ViagemItem_Id,
                   EXISTS(SELECT 1
                            FROM ViagemItem AS Anterior
                            JOIN ComplementoRota AS AnteriorRota ON AnteriorRota.Id = Anterior.ComplementoRota_Id
                            JOIN Seccionamento AS AnteriorSecc ON AnteriorSecc.Id = AnteriorRota.Seccionamento_Id
                           WHERE Anterior.Viagem_Id = Viagem.Id
                             AND Anterior.Ativa
                             AND Anterior.TempoTotal < ViagemItem.TempoTotal
                             AND AnteriorSecc.DigitacaoCarroRequerida
                             AND NOT EXISTS(SELECT 1 FROM CarroTransito AS AnteriorCarro
                                             WHERE AnteriorCarro.ViagemItem_Id = Anterior.Id)) AS PendenciaPropria)")
                                                   : QString();
    // The inner select takes confirmed trips of the last ten days that stop at the sector and have
    // no entry there; the outer one keeps those already due by the sector's local clock. A trip
    // that left today at 14:00 and is expected at 16:00 is absent at 15:00, as its arrival is
    // still ahead, and listed at 16:30. Both marks are filled by a single arg call, so text
    // inserted for the first is not searched for the second.
    return QStringLiteral(R"(
    SELECT Consulta.Linha_Id,
           Consulta.Linha_Codigo,
           Consulta.Linha_Descricao,
           Consulta.Horario_Sentido,
           Consulta.Viagem_Id,
           Consulta.Viagem_Descricao,
           Consulta.Viagem_DataSaida,
           Consulta.Viagem_HoraSaida,
           Consulta.Viagem_Tipo,
           Consulta.Viagem_Vizo,
           Consulta.Viagem_PrevisaoChegada
      FROM (SELECT Linha.Id AS Linha_Id,
                   Linha.Codigo AS Linha_Codigo,
                   CONCAT(OrigemLinha.Nome, " x ", DestinoLinha.Nome) AS Linha_Descricao,
                   Horario.Sentido AS Horario_Sentido,
                   Viagem.Id AS Viagem_Id,
                   Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao,
                   Viagem.DataSaida AS Viagem_DataSaida,
                   Viagem.HoraSaida AS Viagem_HoraSaida,
                   Viagem.Tipo AS Viagem_Tipo,
                   Viagem.VizoViagem AS Viagem_Vizo,
                   Func_ViagemChegadaLocal(Viagem.Id, Seccionamento.Id) AS Viagem_PrevisaoChegada,
                   Func_HoraLocalSecc(Seccionamento.Id, CURRENT_TIMESTAMP) AS Seccionamento_DataHora%1
              FROM Viagem FORCE INDEX(Viagem_DataSaida)
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
              JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
              JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
              JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
              JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
              JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
             WHERE Viagem.Confirmado
               AND Viagem.DataSaida >= DATE_SUB(CURRENT_DATE, INTERVAL 10 DAY)
               AND Viagem.DataSaida <= CURRENT_DATE
               AND ViagemItem.Ativa
               AND ComplementoRota.Seccionamento_Id = :Seccionamento_Id
               AND Seccionamento.DigitacaoCarroRequerida
               AND NOT Viagem.VizoViagem IS NULL
               AND (SELECT EXISTS(SELECT DataChegada
                                    FROM CarroTransito
                                    JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
                                    JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                                   WHERE ComplementoRota.Seccionamento_Id = Seccionamento.Id
                                     AND ViagemItem.Viagem_Id = Viagem.Id
                                     AND ViagemItem.Ativa)) = 0) AS Consulta
     WHERE Func_ViagemOK(Consulta.Viagem_Id, NULL, NULL, NULL, NULL, FALSE, FALSE, FALSE, TRUE, FALSE)
       AND IF(Consulta.Viagem_DataSaida = CURRENT_DATE,
              Consulta.Viagem_HoraSaida < TIME(Consulta.Seccionamento_DataHora),
              Consulta.Viagem_DataSaida <= CURRENT_DATE)
       AND IF(DATE(Consulta.Viagem_PrevisaoChegada) = CURRENT_DATE,
              TIME(Consulta.Viagem_PrevisaoChegada) < TIME(Consulta.Seccionamento_DataHora),
              DATE(Consulta.Viagem_PrevisaoChegada) <= CURRENT_DATE)%2
     ORDER BY Consulta.Viagem_DataSaida, Consulta.Viagem_HoraSaida)")
        .arg(pendencia,
             SemPendenciaAnterior ? QStringLiteral("\n       AND Consulta.PendenciaPropria = 0") : QString());
}

const std::vector<TComandoEspecial>& ComandosEspeciais()
{
    // Each entry holds the name used in the item tables, the condition for running and the
    // command. Empty braces as the condition mean that nothing has to be registered. The vector is
    // static because comandoEspecial hands out pointers into it.
    static const std::vector<TComandoEspecial> comandos = {
        {"arifadinmicaPrpria1",
         {},
         [](TFPrincipal&) {
             // The address is read from the system parameter at each click, so a changed value
             // shows without a restart.
             mensagemSimples(QStringLiteral("Acesse: ")
                             + GetParametro().AsString(QStringLiteral("URLPrecificacaoPropriaDorvale")));
         }},
        {"mniConsDigitacaoPendente", registrado<ICarroTransitoPendente>,
         [](TFPrincipal&) { consultarDigitacaoPendente(); }},
        {"mniBPeContingencia", registrado<IVendaContingencia>, [](TFPrincipal&) { bpeContingencia(); }},
        {"mniRelLogSistemaLGPD",
         [] { return registrado<IAcessoAuditoriaLGPD>() && abridorRegistrado("ExibirRelLogSistemaLGPD"); },
         [](TFPrincipal&) { relatorioLogLGPD(); }},
        {"mniImpressoras", {}, [](TFPrincipal&) { impressorasDisponiveis(); }},
        {"GeradordeRelatrios1", [] { return abridorRegistrado("TRSZeos.Execute"); },
         [](TFPrincipal&) { Abridor(QStringLiteral("TRSZeos.Execute"))(); }},
        {"mniDesktopServidor", {}, [](TFPrincipal&) { ferramentaServidorTerminal(QStringLiteral("Explorer.exe"), 0); }},
        {"mniTSAdmin", {}, [](TFPrincipal&) { ferramentaServidorTerminal(QStringLiteral("tsadmin.exe"), 1); }},
        {"mniCriarUsuarios", {}, [](TFPrincipal&) { criarUsuariosTS(); }},
        {"mniHistoricoVersoes", registrado<IRelatorioHtml>, [](TFPrincipal&) { historicoVersoes(); }},
        {"mniSair", {}, [](TFPrincipal& janela) { janela.close(); }},
    };
    return comandos;
}

void MontarMenuPrincipal(TFPrincipal& Janela)
{
    for (const TMenuTopo& topo : MenusTopo()) {
        QMenu* menu = Janela.Menu->addMenu(QString::fromUtf8(topo.caption));
        menu->setObjectName(QString::fromUtf8(topo.nome));
        // The entry in the menu bar is the menu's action, which has an object name of its own;
        // naming only the menu would leave a search for the action by name without a result.
        menu->menuAction()->setObjectName(QString::fromUtf8(topo.nome));
        adicionarItens(menu, ItensMenuPrincipal(), topo.nome, Janela);
    }
}

QMenu* MontarMenuEncomendas(TFPrincipal& Janela)
{
    // The window owns the menu from the start, although it is not placed in the menu bar here. Its
    // items are thus found among the window's children by AjustarMenuPrincipal whether or not the
    // menu is inserted.
    auto* menu = new QMenu(QStringLiteral("&Encomenda"), &Janela);
    menu->setObjectName(QStringLiteral("mniEncomendas"));
    menu->menuAction()->setObjectName(QStringLiteral("mniEncomendas"));
    adicionarItens(menu, ItensMenuEncomendas(), "mniEncomendas", Janela);
    return menu;
}

void AjustarMenuPrincipal(TFPrincipal& Janela)
{
    // Captions and conditions are settled first, because the second loop judges the menus by the
    // visibility their items have by then. The search goes through all descendants, so items in
    // nested submenus are reached too.
    for (QAction* a : Janela.findChildren<QAction*>())
        if (const TItemMenuPrincipal* item = itemDe(a)) {
            // A caption function is called here and not while the menu is built, so its text can
            // depend on values known only after the login.
            if (item->legenda)
                a->setText(item->legenda());
            if (std::function<bool()> pode = condicao(*item))
                VincularDisponibilidade(a, std::move(pode));
        }
    // Adjusting comes first in the condition, so the items of a hidden top menu are settled too; a
    // top menu that was already hidden stays hidden even when it has items to show.
    for (QAction* topo : Janela.Menu->actions())
        if (QMenu* menu = topo->menu())
            topo->setVisible(ajustar(menu) && topo->isVisible());
}

QString TituloTarifaDinamica()
{
    const QString nome = QStringLiteral("NomeProvedorTarifaDinamica");
    const TParametrosLidos p = GetParametro().Ler({nome});
    // The parameter is read only when it is configured; otherwise the title ends after the dash
    // and its space. A value " X " gives "Tarifa dinâmica - X".
    return QStringLiteral("Tarifa dinâmica - ") + (p.Configurado(nome) ? p.AsString(nome).trimmed() : QString());
}

void RegistrarMenuPadrao()
{
    // The order matters, as the functions fill Montar, MontarEncomendas and AposLogin by position.
    RegistrarMenuPrincipal({MontarMenuPrincipal, MontarMenuEncomendas, AjustarMenuPrincipal});
    // The shell's own screens.
    RegistrarAbridor(QStringLiteral("ExibirCadTraducaoFK"), [] { ExibirCadTraducaoFK(); });
}

QString MontarHistoricoVersoes()
{
    // The condition on Sistema.Descricao also drops history rows without a version or system,
    // despite the left joins. Sorting by publication date, newest first, brings the rows of a
    // version together, which the headings below depend on.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Sistema.Descricao AS Sistema_Nome,
               Versao.Descricao AS Versao_Descricao,
               Versao.DataPublicacao AS Historico_Publicacao,
               VersaoHistorico.Texto AS Historico_Texto
          FROM VersaoHistorico
          LEFT JOIN Versao ON Versao.Id = VersaoHistorico.Versao_Id
          LEFT JOIN Sistema ON Sistema.Id = Versao.Sistema_Id
         WHERE Sistema.Descricao = :Sistema AND Versao.Publicada
         ORDER BY Versao.DataPublicacao DESC, VersaoHistorico.DataRegistro DESC, VersaoHistorico.HoraRegistro DESC)"),
                         {{"Sistema", QStringLiteral("QBX")}});
    QString conteudo;
    QString versaoAnterior;
    bool primeira = true;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString versao = q->FieldByName("Versao_Descricao").AsString();
        QString titulo;
        // A heading is written only where the version changes: rows 2.1, 2.1, 2.0 get one before
        // the first and one before the third. The flag primeira is needed because a first version
        // with an empty description would equal the initial versaoAnterior and lose its heading.
        if (primeira || versao != versaoAnterior)
            titulo = QStringLiteral("<hr><h2>")
                     + FormatDateTime(QStringLiteral("dd \"de\" mmmm \"de\" yyyy"),
                                      q->FieldByName("Historico_Publicacao").AsDateTime())
                           .toUpper()
                     + QStringLiteral(" - Versão ") + versao + QStringLiteral("</h2>");
        primeira = false;
        versaoAnterior = versao;
        conteudo += titulo + q->FieldByName("Historico_Texto").AsString();
    }
    // With no rows the content is empty and the page shows only its fixed title.
    return TDM::SubstituiCampo(QString::fromUtf8(ModeloHistoricoVersoes), QStringLiteral("Conteudo"), conteudo);
}
