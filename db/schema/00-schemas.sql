-- The schemas of the operator's database. The main schema holds the system's own tables; the
-- others belong to outside systems the program reads or feeds (legacy tickets, audit, online and
-- partner sales, on-board sales, the BP-e emitter, the ERP hand-over).
CREATE DATABASE IF NOT EXISTS qbx CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS Historico CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS RoDaz CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS KyPassagem CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS Embarcado CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS BPe CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS IntegracaoTotvs CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE DATABASE IF NOT EXISTS KyCred CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
-- The partner account platform's own tables (its NFS-e headers).
CREATE DATABASE IF NOT EXISTS Orvita CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
-- The electronic boarding service's tables (its boarding-fee tickets).
CREATE DATABASE IF NOT EXISTS Embarque_Eletronico CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
